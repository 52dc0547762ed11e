#pragma once

#include "core/statistici/cititor_import.h"
#include "core/statistici/tabele_capitole.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QMargins>
#include <QString>
#include <QTableView>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QJsonObject;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace platform {
class FileDialogs;
}

// Pieces shared by the statistical forms and the two import screens.
namespace statistici_ui {

// A chapter table as tall as its rows: the page scrolls, the table only sideways.
class TabelCapitolView final : public QTableView
{
    Q_OBJECT
public:
    explicit TabelCapitolView(statistici::ContinutTabel continut, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int _inaltime() const;
};

// The empty text, or the note and the table.
QWidget *tabelCapitol(statistici::ContinutTabel continut, QWidget *parent);

// A title, a text, "Renunță" (rejects) and the given button (accepts), filled in red when asked.
class DialogStatistici final : public QDialog
{
    Q_OBJECT
public:
    DialogStatistici(const QString &titlu, const QString &text, const QString &textDa, bool rosu, QWidget *parent);
};

// A box tinted as `fel`, named `nume`, and the column inside it within `margini`.
struct CasetaTenta
{
    QWidget *caseta;
    QVBoxLayout *layout;
};
CasetaTenta casetaTenta(const QString &nume, kit::Suprafata fel, const QMargins &margini, QWidget *parent);

// The tinted box of the import screens: "Anul școlar: " and the label in bold, the note under it.
struct CasetaAn
{
    QWidget *caseta;
    QLabel *an;
};
CasetaAn casetaAn(const QString &nota, QWidget *parent);
void puneAn(QLabel *an, const QString &eticheta);

// A small spinning indicator and the progress message; hidden while there is none.
class RandProgres final : public QWidget
{
    Q_OBJECT
public:
    explicit RandProgres(QWidget *parent = nullptr);
    void puneMesaj(const QString &mesaj);
    QString mesaj() const;

private:
    QLabel *m_text;
};

QPushButton *butonPlin(const QString &text, const QString &pictograma, QWidget *parent);
QPushButton *butonContur(const QString &text, const QString &pictograma, const QColor &culoarePictograma,
                         QWidget *parent);

// The bytes of the one workbook the user picks (read from its path when the picker gave none);
// nothing when cancelled. Throws `AppError` when the file cannot be read.
QCoro::Task<std::optional<QByteArray>> alegeRegistru(platform::FileDialogs &dialogs, QWidget *parent, QString titlu);
// What one import screen gives the import flow they share.
struct PasiImport
{
    QString titluAlegere;                                      // the file dialog's title
    import_stat::Citire (*citeste)(const QByteArray &) = nullptr; // runs in the background
    QString titluConfirmare;
    std::function<QString(const import_stat::Citire &)> intrebare; // the confirmation text
    QString unitate;                                           // " candidați", " elevi"
    std::function<QCoro::Task<QJsonObject>(QList<JsonOrdonat> valide)> trimite;
    std::function<void(bool busy, const QString &progres)> busy;
    std::function<void(const QString &)> eroare;
    std::function<QCoro::Task<>()> reincarca;                  // the status, once the server took it
};
// Picks the workbook, reads it in the background, asks, sends and reports the count on `ecran`.
// true once the server took it, still busy so the screen can reload before going idle; else idle.
// Nothing runs for a screen that is gone, and a hidden one neither asks nor reports.
QCoro::Task<bool> importaRegistru(QWidget *ecran, platform::FileDialogs &dialogs, PasiImport pasi);

// The import flow, then, once the server took the file, the status reloaded before going idle.
QCoro::Task<> importaSiReincarca(QWidget *ecran, platform::FileDialogs &dialogs, PasiImport pasi);

// What one import screen gives the deletion they share.
struct PasiStergere
{
    QString titlu;
    QString intrebare;
    std::function<QCoro::Task<int>()> sterge;   // the rows the server removed
    QString unitate;                            // " candidați", " elevi"
    std::function<void(bool busy, const QString &progres)> busy;
    std::function<void(const QString &)> eroare;
    std::function<QCoro::Task<>()> reincarca;
};
// Asks in a red dialog; once accepted, busy while the deletion runs, then "Șters: " and the
// count (a hidden screen reports nothing) and the status reloaded; a failure goes to `eroare`.
// Idle at the end; nothing runs for a screen that is gone.
QCoro::Task<> stergeImport(QWidget *ecran, PasiStergere pasi);

// "Import reușit: ", the count, the unit, the errors when there were any, and ".".
QString mesajImportReusit(const QJsonObject &date, const QString &unitate);

// What the two import screens' states share: busy while a step runs, and its progress message.
struct StareImport
{
    bool busy = false;
    QString progres;
};

// The frame of an import screen: the app bar, a 760-wide column with the year box at its top,
// the screen's own rows, then the progress row, the import and the delete buttons; the year
// followed and the status loaded once the event loop runs. Each step shows its errors in a
// snack bar and sets the screen busy through the same calls.
class EcranImport : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EcranImport)
public:
    ~EcranImport() override;
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    // The chosen file imported; nothing while a step runs.
    void _import();
    virtual QCoro::Task<> _incarcaStatus() = 0;

protected:
    EcranImport(const QString &nume, const QString &titlu, const QString &nota, QWidget *parent);
    // The column's last rows (`numeSterge` is the delete button's name, `sterge` its press),
    // then the first redraw; the screen calls it once its own rows are in place.
    void _incheie(const QString &numeSterge, std::function<void()> sterge);

    virtual StareImport &_stareImport() = 0;
    virtual void _arata() = 0;
    virtual QCoro::Task<> _importa() = 0;

    void _seteazaBusy(bool busy, const QString &progres = {});
    void _eroare(const QString &text);
    // The screen's own calls in a step's busy, error and reload.
    template<typename Pasi>
    void _leaga(Pasi &pasi)
    {
        pasi.busy = [this](bool busy, const QString &progres) { _seteazaBusy(busy, progres); };
        pasi.eroare = [this](const QString &text) { _eroare(text); };
        pasi.reincarca = [this] { return _incarcaStatus(); };
    }
    platform::FileDialogs &_dialogs() { return *m_dialogs; }

    QWidget *m_corp = nullptr;
    QVBoxLayout *m_coloana = nullptr;
    QLabel *m_an = nullptr;
    RandProgres *m_progres = nullptr;
    QPushButton *m_importa = nullptr;
    QPushButton *m_sterge = nullptr;

private:
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;
};

inline const QColor kVerdeImport(0xFF2E7D32);
inline const QColor kRosuEroare(0xFFF44336);
inline const QColor kRosuSterge(0xFFD32F2F);

} // namespace statistici_ui
