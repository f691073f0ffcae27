#pragma once

#include <QString>

#include "gui/tools/tool.h"

namespace quorvel::gui {

class ToolEnvironment;

inline const QString kNothingToRecomputeMessage = QStringLiteral("再計算する建造物が登録されていません。");
// Followed by the names of the buildings kept as they were, one a line.
inline const QString kKeptAsStoredMessage =
    QStringLiteral("次の建造物は図形の記録がないため、登録されたときの値のままです。");

// "すべて再計算": evaluates every registered building again from the figures it keeps, in list
// order, as if they were registered now one after another, so that every pair can be compared.
// One undo step. Says so when no building is registered, and names the buildings it had to keep as
// they were. Finishes at once.
class CRecomputeCommand final : public COneShotCommand {
public:
    explicit CRecomputeCommand(ToolEnvironment& env) : m_env(env) {}

    int Start() override;

private:
    ToolEnvironment& m_env;
};

} // namespace quorvel::gui
