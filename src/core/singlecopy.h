#pragma once
// One data folder, one running program: a lock file in the data folder, held
// with an advisory lock for as long as the program runs, and the same lock on
// the folder itself (which no one can delete while the program runs). The system drops the
// lock when the process ends, however it ends, so a crash never blocks the
// next start.

#include <QString>

namespace chronelle
{

inline const QString kLockFile = QStringLiteral("chronelle.lock");

class DataFolderLock
{
  public:
    enum class State {
        Held,      // this copy owns the data folder
        OtherCopy, // another running copy holds it
        Failed,    // the lock file could not be made: message() says why
    };

    // Takes the lock of `folder` at once, without waiting.
    explicit DataFolderLock(const QString& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return m_state; }
    // For the user, when Failed: the file and the cause.
    const QString& message() const { return m_message; }
    const QString& path() const { return m_path; }
    // Failed because the folder cannot be written at all (missing, read-only, no
    // access): nothing can be written there by any copy.
    bool folderUnwritable() const { return m_unwritable; }

  private:
    QString m_path;
    State m_state = State::Failed;
    QString m_message;
    bool m_unwritable = false;
    int m_fd = -1;
    int m_folderFd = -1; // the data folder, locked as well
};

// Whether a running program holds the lock file `path`, asked without taking
// any lock and without changing anything: `chronelle --status` runs while the
// program starts and must never make it believe another copy runs.
bool dataFolderLockHeld(const QString& path);

// The cause of a failed file operation in the user's words ("disque plein").
QString systemErrorText(int error);

} // namespace chronelle
