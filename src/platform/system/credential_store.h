#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace platform {

// The operating system's protected store of secrets (the Credential Manager on Windows).
// Every operation reports whether the store did it; a store that is unavailable answers
// false or nothing, never hangs and never falls back to a plain file.
class CredentialStore
{
public:
    virtual ~CredentialStore();
    virtual QCoro::Task<bool> write(QString key, QString secret) = 0;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// The store of the process: QtKeychain, unless a test put another in its place; in Qt's
// test mode, a store in memory.
CredentialStore &credentialStore();
// Tests: use this store (an empty pointer restores the real one).
void setCredentialStoreForTests(std::unique_ptr<CredentialStore> store);

// Secrets kept in memory only, for tests; `available` off makes every operation fail.
class MemoryCredentialStore final : public CredentialStore
{
public:
    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> remove(QString key) override;

    bool available = true;
    QHash<QString, QString> secrets;
};

} // namespace platform
