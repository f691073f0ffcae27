/*
 * Defines the IoLog category; without a threshold, debug messages are enabled by default.
 */
#include "gui/common/io_log.h"

namespace quorvel::gui {

Q_LOGGING_CATEGORY(IoLog, "quorvel.io")

} // namespace quorvel::gui
