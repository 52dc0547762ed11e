#pragma once

#include <QByteArray>
#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QWidget;

namespace contracte {

// The texts a screen gives its round trip through Word.
struct TexteEditareWord
{
    QString eroareDescarcare = QStringLiteral("Nu s-a putut descărca fișierul");
    QString titluWordLipsa;
    QString textWordLipsa;
    QString antet;               // the record's line in bold ("Template: …", a title)
    QStringList instructiuni;
    QString redeschide;
    QString salvat;              // the green note after an upload
    bool arataCale = false;      // the temporary path under the instructions
    QString eroareCitire;        // empty: an unreadable file is not uploaded, silently
};

using IncarcareWord =
    std::function<QCoro::Task<QJsonObject>(const QByteArray &bytes, const QString &fisierNume, qint64 id)>;

// What one round trip needs of its screen.
struct CerereEditareWord
{
    qint64 id = 0;
    QString fisierNume;
    TexteEditareWord texte;
    std::function<QCoro::Task<std::optional<QByteArray>>()> descarca;
    IncarcareWord incarca;
    std::function<void()> reincarca;
};

// The round trip's download and upload through a back-office file service: its static
// `download(id)` and `uploadBlob(bytes, name, id)`, for the request's record.
template<typename Serviciu>
void prinServiciu(CerereEditareWord &cerere)
{
    const qint64 id = cerere.id;
    cerere.descarca = [id] { return Serviciu::download(id); };
    cerere.incarca = [](const QByteArray &bytes, const QString &nume, qint64 idFisier) {
        return Serviciu::uploadBlob(bytes, nume, idFisier);
    };
}

// The temporary copy between opening and the dialog's close: the baseline stamp and the
// upload of a saved file. Destroying it deletes the copy unless the copy holds changes the
// server does not have and nobody chose to discard them, or it was kept on purpose.
// Whether the copy differs from the server's is told by its content, not its time: two
// saves within a file system's time step (2 s on FAT) have the same stamp.
class SincronizareWord
{
public:
    enum class Rezultat { Nemodificat, Necitibil, Salvat, Refuzat };
    struct Raspuns
    {
        Rezultat rezultat;
        QString mesaj;   // the server's message of a refusal ("Eroare" without one)
    };

    SincronizareWord(QString cale, qint64 id, QString fisierNume, IncarcareWord incarca);
    ~SincronizareWord();
    SincronizareWord(const SincronizareWord &) = delete;
    SincronizareWord &operator=(const SincronizareWord &) = delete;

    const QString &cale() const { return m_cale; }
    qint64 baseline() const { return m_baseline; }
    // The baseline stays put: a second press uploads the same file again.
    static QCoro::Task<Raspuns> salveaza(std::shared_ptr<SincronizareWord> sesiune);
    // The copy's content is not what was downloaded or last accepted by the server; a copy
    // that cannot be read counts as different.
    bool diferaDeServer() const;
    // The user's choice at the close: keep the copy on disk, or let its changes go.
    void pastreaza() { m_pastreaza = true; }
    void renunta() { m_renuntat = true; }

private:
    QString m_cale;
    qint64 m_id;
    QString m_fisierNume;
    IncarcareWord m_incarca;
    qint64 m_baseline;
    QByteArray m_amprentaServer;   // hash of the content the server holds
    bool m_pastreaza = false;
    bool m_renuntat = false;
};

// The dialog while the file is open in the word processor; only "Închide" closes it.
class DialogEditareWord final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogEditareWord)
public:
    DialogEditareWord(std::shared_ptr<SincronizareWord> sesiune, const TexteEditareWord &texte,
                      std::function<void()> reincarca, QWidget *ecran);

    void reject() override {}

private:
    // True once the server accepted the copy.
    QCoro::Task<bool> _salveaza();
    // "Închide": a copy that differs from the server's is not deleted unasked.
    QCoro::Task<> _inchide();

    std::shared_ptr<SincronizareWord> m_sesiune;
    std::function<void()> m_reincarca;
    QPointer<QWidget> m_ecran;
    QWidget *m_salvat;
};

// "cancel", "default", "libre", "install", or empty when dismissed.
QCoro::Task<QString> intreabaWordLipsa(QWidget *ecran, QString titlu, QString text);

// Download, temporary copy, Word or the Word-missing choice, the synchronisation dialog,
// and the copy deleted on every ending. Every step checks that `ecran` is still shown.
QCoro::Task<> editeazaInWord(QPointer<QWidget> ecran, CerereEditareWord cerere);

} // namespace contracte
