#include "platform/system/credential_store.h"

#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

using namespace std::chrono_literals;

namespace platform {
namespace {

const QString kService = QStringLiteral("veridan3");
// A secret service that is there but does not answer must not block sign-in or sign-out.
constexpr auto kJobLimit = 5s;

// Runs one job to its end (or the limit); true when it finished without an error.
QCoro::Task<bool> runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished, kJobLimit);
    const bool ok = finished && job->error() == QKeychain::NoError;
    QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
    job->deleteLater();
    co_return ok;
}

class KeychainStore final : public CredentialStore
{
public:
    QCoro::Task<bool> write(QString key, QString secret) override
    {
        try {
            auto *job = new QKeychain::WritePasswordJob(kService);
            job->setKey(key);
            job->setTextData(secret);
            co_return co_await runJob(job);
        } catch (...) {
            co_return false;
        }
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        try {
            auto *job = new QKeychain::ReadPasswordJob(kService);
            job->setKey(key);
            job->setAutoDelete(false);
            QPointer<QKeychain::ReadPasswordJob> guard(job);
            // runJob schedules the deletion; the text is read before the loop runs it.
            const bool ok = co_await runJob(job);
            if (!ok || !guard)
                co_return std::nullopt;
            co_return guard->textData();
        } catch (...) {
            co_return std::nullopt;
        }
    }

    QCoro::Task<bool> remove(QString key) override
    {
        try {
            auto *job = new QKeychain::DeletePasswordJob(kService);
            job->setKey(key);
            co_return co_await runJob(job);
        } catch (...) {
            co_return false;
        }
    }
};

std::unique_ptr<CredentialStore> &testStore()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}

} // namespace

CredentialStore::~CredentialStore() = default;

CredentialStore &credentialStore()
{
    if (testStore())
        return *testStore();
    // Qt's test mode keeps tests off the user's data: their secrets stay in memory, never
    // in the user's keyring.
    if (QStandardPaths::isTestModeEnabled()) {
        static MemoryCredentialStore *memory = new MemoryCredentialStore; // lives for the process
        return *memory;
    }
    static KeychainStore *store = new KeychainStore; // lives for the process
    return *store;
}

void setCredentialStoreForTests(std::unique_ptr<CredentialStore> store)
{
    testStore() = std::move(store);
}

QCoro::Task<bool> MemoryCredentialStore::write(QString key, QString secret)
{
    if (!available)
        co_return false;
    secrets.insert(key, secret);
    co_return true;
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    if (!available || !secrets.contains(key))
        co_return std::nullopt;
    co_return secrets.value(key);
}

QCoro::Task<bool> MemoryCredentialStore::remove(QString key)
{
    if (!available)
        co_return false;
    secrets.remove(key);
    co_return true;
}

} // namespace platform
