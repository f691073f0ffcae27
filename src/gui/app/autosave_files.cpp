/*
 * Keeps one autosave on disk as a document, an info file and a lock that share an id. A caller
 * makes a new id or takes one from FindIds, then calls Claim, which creates the folder and takes
 * the lock. After that WriteInfo stores the JSON, and the caller saves the document itself at
 * DocumentPath(). ReadInfo turns the JSON back into an AutosaveInfo or gives nothing. The methods
 * that write, move or delete do not test the lock themselves, so the claim must come first.
 */
#include "gui/app/autosave_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include "core/document/file_replacement.h"
#include "gui/app/app_texts.h"
#include "gui/common/io_log.h"

namespace quorvel::gui {

namespace {

const QString kInfoSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kPathKey = QStringLiteral("path");
const QString kWrittenKey = QStringLiteral("written");
// The original file's stamp, its numbers as decimal text (JSON numbers do not hold 64 bits); null
// for a file known not to exist.
const QString kOriginalKey = QStringLiteral("original");
const QString kSizeKey = QStringLiteral("size");
const QString kModifiedKey = QStringLiteral("modifiedNs");
const QString kInodeKey = QStringLiteral("inode");
// An info file is a path and a time; anything larger is not one of ours.
constexpr qint64 kMaxInfoBytes = 64 * 1024;
// A running owner writes its lock's contents the moment it creates the file; a lock that still
// cannot be read after this long was left half-written by a program that died.
constexpr qint64 kUnreadableLockAgeMs = 30'000;

// Capture 1 is the id and capture 2 the suffix, whose dot is escaped to match only a dot. The
// anchors keep out longer names, such as a document name with a temporary suffix after it.
const QRegularExpression& AutosaveFileName()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})(%1|%2|%3)$)")
            .arg(QRegularExpression::escape(kDocumentExtension), QRegularExpression::escape(kInfoSuffix),
                QRegularExpression::escape(kLockSuffix)));
    return pattern;
}

// The `exists` flag is not stored: an object stands for a file that exists, so WriteInfo calls
// this only for such a stamp.
QJsonObject StampObject(const FileStamp& stamp)
{
    QJsonObject object;
    object.insert(kSizeKey, QString::number(stamp.size));
    object.insert(kModifiedKey, QString::number(stamp.modifiedNs));
    object.insert(kInodeKey, QString::number(stamp.inode));
    return object;
}

// The stamp as stored; nothing when it is missing or not one, and the original then counts as
// unknown, as with older autosaves.
std::optional<FileStamp> ReadStamp(const QJsonValue& value)
{
    // A missing key gives an undefined value, not null, so it passes this test, becomes an empty
    // object and fails the number conversions below.
    if (value.isNull())
        return FileStamp{};
    const QJsonObject object = value.toObject();
    bool sizeOk = false;
    bool modifiedOk = false;
    bool inodeOk = false;
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = object.value(kSizeKey).toString().toULongLong(&sizeOk);
    stamp.modifiedNs = object.value(kModifiedKey).toString().toLongLong(&modifiedOk);
    stamp.inode = object.value(kInodeKey).toString().toULongLong(&inodeOk);
    if (!sizeOk || !modifiedOk || !inodeOk)
        return std::nullopt;
    return stamp;
}

} // namespace

// The form without braces is the one AutosaveFileName matches, so FindIds can find the set again.
AutosaveFiles::AutosaveFiles(const QString& folder) :
    AutosaveFiles(folder, QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

AutosaveFiles::AutosaveFiles(const QString& folder, const QString& id) : m_folder(folder), m_id(id)
{}

// Defined here because QLockFile is only declared in the header. Destroying a held lock releases
// it, while the document and info stay on disk.
AutosaveFiles::~AutosaveFiles() = default;

// A set can have three files in the folder, so an id already in the list is skipped. A set with
// nothing but a lock is listed too; HasDocument tells whether there is a document to recover.
QStringList AutosaveFiles::FindIds(const QString& folder)
{
    QStringList ids;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = AutosaveFileName().match(name);
        if (match.hasMatch() && !ids.contains(match.captured(1)))
            ids.append(match.captured(1));
    }
    return ids;
}

QString AutosaveFiles::DocumentPath() const
{
    return QDir(m_folder).filePath(m_id + kDocumentExtension);
}

QString AutosaveFiles::InfoPath() const
{
    return QDir(m_folder).filePath(m_id + kInfoSuffix);
}

QString AutosaveFiles::LockPath() const
{
    return QDir(m_folder).filePath(m_id + kLockSuffix);
}

bool AutosaveFiles::Claim(QString* error)
{
    if (IsClaimed())
        return true;
    if (!QDir().mkpath(m_folder)) {
        if (error != nullptr)
            *error = QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    m_lock = std::make_unique<QLockFile>(LockPath());
    // Held for as long as the program runs: only a dead owner makes a lock stale, never its age.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 means one attempt without waiting, so the caller is not held up by another
    // owner.
    if (m_lock->tryLock(0))
        return true;
    // When the lock's contents cannot be read, there is no owner to look up, so the file's age
    // decides. Last changed 31 seconds ago, it is removed and the lock tried once more; changed 10
    // seconds ago, it may still be in the middle of being written, and the claim fails.
    if (m_lock->error() == QLockFile::LockFailedError && !m_lock->getLockInfo(nullptr, nullptr, nullptr)) {
        const QDateTime changed = QFileInfo(LockPath()).lastModified();
        if (changed.isValid() && changed.msecsTo(QDateTime::currentDateTime()) > kUnreadableLockAgeMs &&
            m_lock->removeStaleLockFile() && m_lock->tryLock(0))
            return true;
    }
    if (error != nullptr) {
        *error = m_lock->error() == QLockFile::LockFailedError
            ? QStringLiteral("%1 は実行中の別のプログラムが使用しています").arg(QDir::toNativeSeparators(LockPath()))
            : QStringLiteral("%1 に書き込めません").arg(QDir::toNativeSeparators(LockPath()));
    }
    // Dropped only after error() has been read for the message above. The next Claim then starts
    // with a new lock object.
    m_lock.reset();
    return false;
}

bool AutosaveFiles::IsClaimed() const
{
    return m_lock && m_lock->isLocked();
}

bool AutosaveFiles::HasDocument() const
{
    return QFileInfo(DocumentPath()).isFile();
}

bool AutosaveFiles::WriteInfo(const AutosaveInfo& info, QString* error) const
{
    QJsonObject object;
    object.insert(kPathKey, info.originalPath);
    object.insert(kWrittenKey, info.written.toUTC().toString(Qt::ISODateWithMs));
    // Three cases stay apart in the file: no key when the stamp is unknown, null when the original
    // did not exist, and an object when it did.
    if (info.original)
        object.insert(kOriginalKey, info.original->exists ? QJsonValue(StampObject(*info.original)) : QJsonValue());
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure on the way
    // leaves the earlier info as it was.
    QSaveFile file(InfoPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit()) {
        if (error != nullptr)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<AutosaveInfo> AutosaveFiles::ReadInfo() const
{
    QFile file(InfoPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxInfoBytes) {
        qCWarning(IoLog).noquote() << QStringLiteral("ignoring %1: too large").arg(InfoPath());
        return std::nullopt;
    }
    // A failed parse gives an empty document, whose values are undefined and convert to empty
    // strings. The fields can therefore be read first and judged together below.
    QJsonParseError parseError{};
    const QJsonDocument json = QJsonDocument::fromJson(file.read(kMaxInfoBytes), &parseError);
    const QJsonValue path = json.object().value(kPathKey);
    const QJsonValue written = json.object().value(kWrittenKey);
    AutosaveInfo info;
    info.originalPath = path.toString();
    info.written = QDateTime::fromString(written.toString(), Qt::ISODateWithMs);
    info.original = ReadStamp(json.object().value(kOriginalKey));
    // The path may be empty, for a document that never had a file, but not relative, since that
    // would depend on the current folder. The original's stamp is not part of the test: without it
    // the path and time are still usable.
    const bool valid = parseError.error == QJsonParseError::NoError && json.isObject() && path.isString() &&
        written.isString() && info.written.isValid() &&
        (info.originalPath.isEmpty() || QDir::isAbsolutePath(info.originalPath)) &&
        !info.originalPath.contains(QChar(0));
    if (!valid) {
        qCWarning(IoLog).noquote() << QStringLiteral("ignoring %1: not an autosave's info").arg(InfoPath());
        return std::nullopt;
    }
    return info;
}

// The lock file is left alone, so a claimed set stays claimed and the next autosave can go under
// the same id. Files that are not there are passed over.
void AutosaveFiles::RemoveFiles() const
{
    QFile::remove(DocumentPath());
    QFile::remove(InfoPath());
    // A save that was cut off leaves its temporary file, named after the document, beside it.
    QDir folder(m_folder);
    const QString temporary = QString::fromLatin1(kTemporaryFileSuffix).replace(QLatin1Char('X'), QLatin1Char('?'));
    const QStringList leftovers = folder.entryList({m_id + kDocumentExtension + temporary}, QDir::Files);
    for (const QString& name : leftovers)
        folder.remove(name);
}

// FindIds lists only files directly in the autosave folder, so a set moved into the subfolder is
// not found again.
QString AutosaveFiles::MoveAside() const
{
    const QString aside = QDir(m_folder).filePath(QStringLiteral("damaged"));
    const QString target = QDir(aside).filePath(m_id + kDocumentExtension);
    // QFile::rename does not overwrite, so a target that already exists also ends here, with the
    // document and its info left in place.
    if (!QDir().mkpath(aside) || !QFile::rename(DocumentPath(), target))
        return DocumentPath();
    // The result is not checked, because the returned path depends on the document alone.
    QFile::rename(InfoPath(), QDir(aside).filePath(m_id + kInfoSuffix));
    return target;
}

} // namespace quorvel::gui
