#pragma once

#include <cstddef>
#include <string>

#include "core/document/placement_block.h"

namespace quorvel {

// How reading or writing a document file ended. The core only reports; the window or the
// command-line tool turns it into the message a person reads (UserMessage).
enum class DocumentStatus {
    Ok,
    UnexpectedFormat, // the bytes are not a document: truncated, unknown class, wrong object, ...
    OpenFailed, // any other failure to read a file that could be opened
    SaveFailed, // writing the file failed after it could be created
    FileError, // the file system refused (not found, access denied, disk full)
};

struct DocumentResult {
    DocumentStatus status = DocumentStatus::Ok;
    std::string detail; // for diagnostics; for FileError the system's own text
    // For UnexpectedFormat and OpenFailed: where in the file the fault was found, or how far reading
    // had come when memory ran out.
    std::size_t offset = 0;
    // On a successful read: what was found after the archive (the placed photographs).
    PlacementBlockStatus placement = PlacementBlockStatus::Absent;

    bool Ok() const { return status == DocumentStatus::Ok; }
};

inline constexpr const char* kUnexpectedFormatMessage = "予期しないﾌｧｲﾙ形式です。";
inline constexpr const char* kOpenFailedMessage = "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。";
inline constexpr const char* kSaveFailedMessage = "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。";

// What follows the archive could not be used; the document opened without it.
inline constexpr const char* kPlacementDamagedMessage =
    "この文書の写真の配置情報は壊れているため、写真の配置なしで開きました。";
inline constexpr const char* kPlacementNewerMessage =
    "この文書の写真の配置情報は新しい版の形式のため読めません。写真の配置なしで開きました。";

// The message box text (UTF-8) for a failed result; empty for success.
std::string UserMessage(const DocumentResult& result);
// The status bar's note (UTF-8) about a document that opened without its placed photographs; empty
// when there is nothing to say.
std::string PlacementNotice(const DocumentResult& result);

} // namespace quorvel
