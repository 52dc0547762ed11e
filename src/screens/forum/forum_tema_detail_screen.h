#pragma once

#include "core/forum/forum_detaliu.h"
#include "core/forum/forum_vizualizare.h"

#include "widgets/cereri_noi.h"
#include "widgets/lista_carduri.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;
namespace platform {
class FileDialogs;
}
namespace forum_ui {
class ImagineForum;
}

// One topic of the class forum: its text and files, the replies grouped by author, the
// teacher's reports and decisions, the reply row, and the topic controls.
class ForumTemaDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForumTemaDetailScreen)
public:
    struct Stare
    {
        std::optional<ForumTemaDetaliu> detaliu;
        bool loading = true;
        std::optional<QString> eroare;
        QString textRaspuns;
        std::optional<QString> atasament;
        bool seTrimite = false;
        forum_detaliu::RapoartePeRaspuns rapoarte;
        std::optional<int> inDecizie;
        bool raportareActiva = false;
        QList<MotivRaportare> motive;
    };

    ForumTemaDetailScreen(int idTema, bool modElev, QWidget *parent = nullptr);
    ~ForumTemaDetailScreen() override;

    const Stare &stare() const { return m_stare; }
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }
    void reincarca();

private:
    QCoro::Task<> _load();
    void _deseneaza();
    QWidget *_buildContent(QWidget *parent);
    // The author groups as card rows: each author's card, then its replies and files.
    QList<kit::RandCard> _randuriContributii(const forum_detaliu::Continut &continut);
    kit::RandCard _randRaspuns(const ForumRaspuns &raspuns) const;
    kit::RandCard _randRaspunsRaportat(const ForumRaspuns &raspuns, const ForumRaportare &raport) const;
    kit::RandCard _randFisier(const ForumFisier &fisier);
    void _laActiune(int rand, const QString &cheie);
    void _laDeschide(int rand);
    // Fetches a file's picture once for the whole screen; the rows show it when it comes.
    void _cereImagine(const QString &url);
    QWidget *_buildFisierTile(const ForumFisier &fisier, QWidget *parent);
    QWidget *_buildInputRow(QWidget *parent);
    void _construiesteMeniu();
    std::optional<QString> _alegeFisier(bool pentruRaspuns);
    // What `_alegeFisier` checks once a path is chosen; nothing when none or refused.
    std::optional<QString> _verificaAles(const QString &cale, bool pentruRaspuns);
    void _pickFile();
    QCoro::Task<> _postRaspuns();
    QCoro::Task<> _uploadFisierLaTema();
    // A send with the screen marked sending, then the topic read again and `succes` shown;
    // a failure shows its message.
    // An edit dialog opened; once it saved, the topic read again and `succes` shown.
    QCoro::Task<> _editeazaSiReincarca(QDialog *dialog, QString succes);
    QCoro::Task<> _trimiteSiReincarca(std::function<QCoro::Task<>()> trimite, QString succes);
    void _deschideFisier(const ForumFisier &fisier);
    void _showParticipanti();
    QCoro::Task<> _stergeFisier(ForumFisier fisier);
    QCoro::Task<> _raporteazaRaspuns(ForumRaspuns raspuns);
    QCoro::Task<> _decideRaportare(ForumRaspuns raspuns, QString decizie);
    QCoro::Task<> _editareRaspuns(ForumRaspuns raspuns);
    QCoro::Task<> _editareTema();
    QCoro::Task<> _temaControl(QString comanda);
    // Runs a change, reloads, then shows `succes` in green (empty: nothing); a failure in red.
    QCoro::Task<bool> _schimba(std::function<QCoro::Task<>()> apel, QString succes);

    int m_idTema;
    bool m_modElev;
    std::optional<QString> m_myCnp;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    platform::FileDialogs *m_dialogs;
    QLabel *m_titlu = nullptr;
    QToolButton *m_meniu = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QPointer<kit::ListaCarduri> m_contributii;
    // What each row of the contributions stands for (an author's card holds neither).
    QList<std::variant<std::monostate, ForumRaspuns, ForumFisier>> m_intrari;
    QHash<QString, QPixmap> m_imagini;
    QSet<QString> m_imaginiCerute;
    QSet<QString> m_imaginiEsuate;
    // The keyboard's place in the contributions, kept while a reload rebuilds them.
    QVariant m_idCurent;
    bool m_focusContributii = false;
};

// The pupils enrolled in a topic: switch each on or off, add one of the class.
class ParticipantiScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParticipantiScreen)
public:
    struct Stare
    {
        QList<ForumParticipant> participanti;
        bool loading = true;
        std::optional<QString> eroare;
    };

    ParticipantiScreen(int idTema, int idClasa, int anull, QWidget *parent = nullptr);
    const Stare &stare() const { return m_stare; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _load();
    void _deseneaza();
    QCoro::Task<> _toggleActiv(ForumParticipant participant);
    QCoro::Task<> _adaugaParticipant();

    int m_idTema;
    int m_idClasa;
    int m_anull;
    Stare m_stare;
    kit::CereriNoi m_cereri;
    QLabel *m_titlu = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QPushButton *m_adauga = nullptr;
};

// One attached image full screen on black: wheel and pinch zoom, drag to pan, and a double
// click that zooms to 2.5× at the point and back.
class ImageViewerScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageViewerScreen)
public:
    ImageViewerScreen(QString url, QString titlu, QWidget *parent = nullptr);
    ~ImageViewerScreen() override;

    const TransformareZoom &transformare() const { return m_transformare; }
    // The view's area, where the transformation's coordinates live.
    QWidget *vedere() const { return m_vedere; }
    bool animatieInCurs() const;
    void _onDoubleTap();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _aplica(const TransformareZoom &t);

    QWidget *m_vedere = nullptr;
    forum_ui::ImagineForum *m_imagine = nullptr;
    TransformareZoom m_transformare;
    QVariantAnimation *m_animCtrl = nullptr;
    std::optional<QPointF> m_apasare;
    std::optional<QPointF> m_tragere;
};
