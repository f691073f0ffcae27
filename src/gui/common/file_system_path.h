#pragma once

#include <filesystem>
#include <string>

#include <QFile>
#include <QString>

namespace quorvel::gui {

// A file name as the core and the image kit take it: bytes, as this system names files, in the
// encoding Qt knows the system uses.
inline std::filesystem::path FileSystemPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The same back: a path the core keeps, as Qt names it.
inline QString FromFileSystemPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace quorvel::gui
