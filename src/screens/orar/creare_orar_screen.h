#pragma once

#include "core/orar/orar_actiuni.h"
#include "core/orar/orar_formulare.h"
#include "core/orar/orar_logic.h"

#include <QJsonObject>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace platform {
class BackgroundWorker;
class FileDialogs;
class SystemFileDialogs;
}
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace orar {
class GrilaClasaModel;
class AnsambluModel;
}
namespace orar_ui {
class VedereOrar;
}
namespace kit {
class FlowLayout;
class ListaCarduri;
}

// The timetable builder: the unit's classes for the selected year, one class's grid with
// its palette, and the overview of all classes. Every change goes to the server and the
// screen reloads what it shows. The operations are public so that tests drive them as the
// controls do.
class CreareOrarScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreareOrarScreen)
public:
    explicit CreareOrarScreen(QWidget *parent = nullptr);
    ~CreareOrarScreen() override;

    struct Stare
    {
        bool loading = true;
        std::optional<QString> eroare;
        bool busy = false;
        QString anScolar;
        QList<QJsonObject> clase;
        QList<QJsonObject> propuneri;
        bool completeazaDinPlan = false;
        orar::DiferenteCatalog diferenteCatalog;
        QSet<int> claseAscunse;
        int mod = 0;   // 0 class view, 1 overview
        std::optional<int> clasaSelectata;
        std::optional<QJsonObject> propunere;
        QList<QJsonObject> lectii;
        QList<QJsonObject> discipline;
        QList<QJsonObject> lipsa;
        QList<QJsonObject> activitati;
        int randuri = 8;
        orar::CuloriProfesori culori;
        // Rebuilt whenever the unit proposals arrive.
        orar::MapaOcupare mapa;
        // Loads of the selected class under way; while any runs, drops and lesson actions wait.
        int incarcariClasa = 0;
        // The first page's lookups, kept once they have loaded.
        std::optional<QJsonObject> lookupsPrimaPagina;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarcaTot();
    QCoro::Task<> _incarcaClasa(int cod, bool refetchLista = true);
    void _incarcaCulori();
    void _selecteazaClasa(int cod);
    void _setMod(int mod);

    // Drops on the grid and moves on the overview (creare_orar_drop.cpp).
    QCoro::Task<> _dropPeCelula(QString zi, int ora, QJsonObject payload);
    QCoro::Task<QString> _alegeModSuprapunere(QList<QJsonObject> altele);
    QCoro::Task<> _mutaSlotAnsamblu(QJsonObject payload, QString zi, int ora);
    QCoro::Task<> _mutaIntreClase(QJsonObject payload, QJsonObject propunere, QString zi, int ora);
    void _dropAnsamblu(const QJsonObject &payload, const QJsonObject &propunere, const QString &zi, int ora);
    // The proposals read again, then the chosen class, and the overview drawn; false once the
    // screen is gone.
    QCoro::Task<bool> _reincarcaSiDeseneaza();

    QCoro::Task<> _stergeSlot(QJsonObject lectie);
    QCoro::Task<> _comutaFixat(QJsonObject lectie);
    QCoro::Task<> _seteazaSaptamana(QJsonObject lectie, QString paritate);
    // A lesson's change made at once (another class's load may be running), then the selected
    // class read again; a failure shows `prefixEroare` and its reason.
    QCoro::Task<> _schimbaSlot(std::function<QCoro::Task<>()> scrie, QString prefixEroare);
    // The lesson saved again with its week parity or its pin changed.
    QCoro::Task<> _salveazaSlot(QJsonObject lectie, std::optional<QString> paritate, std::optional<int> fixat);
    QCoro::Task<> _comutaPlataCuOra(QJsonObject lectie, bool dinAnsamblu);
    QCoro::Task<> _dialogAtribuieCadru(QJsonObject lectie, int idPropunere);
    QCoro::Task<> _alegeCuloare(QString cnp, QString nume);
    // The lessons of a cell of four or more; the one picked gets its menu.
    QCoro::Task<> _dialogPachetSloturi(QString zi, int ora);
    QCoro::Task<bool> _confirma(QString titlu, QString corp, bool danger = false);
    void _meniuSlot(const QPoint &global, const QJsonObject &lectie, bool dinAnsamblu = false, int idPropunere = 0,
                    const QString &numeClasa = {});
    void _salveazaCulori();
    QList<QJsonObject> _propuneriAfisate() const;
    void _comutaClasaAnsamblu(int idClasa);
    QString _numeClasaPropunere(int idPropunere) const;

    // Generation, validation and catalogue differences.
    QCoro::Task<> _genereaza(bool toate = false);
    QCoro::Task<bool> _dialogChecklistGenerare(bool toate);
    QCoro::Task<> _stergeToateGenerarile();
    QCoro::Task<> _valideaza();
    QCoro::Task<> _incarcaDiferenteCatalog();
    QCoro::Task<> _dialogDiferenteCatalog();
    QCoro::Task<> _reparaClasa(int cod, std::function<void()> redesenare);
    QCoro::Task<> _dialogProgramScoala();
    // Hand-over, warnings and e-mail.
    QCoro::Task<> _incarcaInCondica(bool toate = false);
    void _arataAvertismente(const QString &titlu, const QStringList &linii);
    QCoro::Task<> _dialogEmail();
    // Printouts: "unitate", "clase", "profesori", "informativ".
    QCoro::Task<> _genereazaPdf(QString fel);
    QCoro::Task<> _orarUnitate();
    QCoro::Task<> _orarInformativ();
    QWidget *_deschidePrevizualizare(const QString &titlu, const QByteArray &pdf, const QString &numeFisier);
    // Activities, the unit's teachers, a class's first page and the aSc import.
    QCoro::Task<> _dialogActivitati();
    QList<orar::ProfesorUnitate> _profesoriUnitate() const;
    void _dialogProfesori();
    QCoro::Task<> _dialogPrimaPagina(QJsonObject clasa);
    QCoro::Task<> _importAsc();
    void setFileDialogs(platform::FileDialogs *dialogs);

    orar::GrilaClasaModel *modelGrila() const { return m_modelGrila; }
    kit::ListaCarduri *listaClase() const { return m_listaClase; }
    orar::AnsambluModel *modelAnsamblu(int tabel) const { return tabel == 0 ? m_ansamblu1 : m_ansamblu2; }

Q_SIGNALS:
    void mesaj(const QString &text, bool eroare);
    void redesenat();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The screen's parts, each built once by the constructor.
    QWidget *_buildBaraEcran();
    QWidget *_buildVedereClasa(QWidget *parent);
    QWidget *_buildListaClase(QWidget *parent);
    QWidget *_buildGrilaClasa(QWidget *parent);
    QWidget *_buildPaleta(QWidget *parent);
    QWidget *_buildAnsamblu(QWidget *parent);
    void _buildBenziAnsamblu(QWidget *ans, QVBoxLayout *al);
    QVBoxLayout *_buildTabelAnsamblu(QWidget *ans, const QStringList &zile, orar::AnsambluModel **model,
                                     orar_ui::VedereOrar **vedere, const QString &nume);
    QWidget *_buildBaraActiuni(QWidget *parent);
    QWidget *_buildBaraDiferenteCatalog(QWidget *parent);
    void _actualizeazaBusy();
    void _setBusy(bool busy);
    // `lucru` with the screen marked busy; a failure shows `prefixEroare` and its reason.
    QCoro::Task<> _subOcupat(std::function<QCoro::Task<>()> lucru, QString prefixEroare);
    QList<QJsonObject> _propuneriCuOre() const;
    void _snack(const QString &text, bool err = false);
    void _deseneaza();
    void _deseneazaListaClase();
    void _deseneazaPaleta();
    void _deseneazaAnsamblu();
    void _propuneriNoi(QList<QJsonObject> propuneri);
    QCoro::Task<> _reincarcaPropuneri();
    void _dimensiuniAnsamblu();
    // Waits until the selected class has loaded; false when the screen closed or another
    // class was chosen meanwhile (the action would hit the wrong proposal).
    QCoro::Task<bool> _asteaptaClasa();
    int _idAn() const;
    int _idPropunereClasa() const;
    quint32 _culoare(const QString &cnp) const { return m_stare.culori.culoare(cnp); }

    // After a dialog changed the unit's records: the class list again, the selection kept
    // when it still exists, the selected class reloaded; failures are silent.
    QCoro::Task<> _reincarcaClaseDupaDialog();

    Stare m_stare;
    platform::BackgroundWorker *m_cititorAsc = nullptr;
    std::unique_ptr<platform::SystemFileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;
    quint64 m_cerereClasa = 0;
    // The proposal of the lessons the grid shows: a pin or a week chosen on one of them names it,
    // even when another class was picked and is still loading.
    int m_propunereGrila = 0;
    quint64 m_cerereTot = 0;

    QLabel *m_titlu = nullptr;
    QToolButton *m_peClasa = nullptr;
    QToolButton *m_ansamblu = nullptr;
    QList<QWidget *> m_blocateDeBusy;
    QLabel *m_numeBara = nullptr;
    QWidget *m_cercBusy = nullptr;
    QWidget *m_genValid = nullptr;
    QPushButton *m_condicaClasa = nullptr;
    QWidget *m_baraDiferente = nullptr;
    QLabel *m_textDiferente = nullptr;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_textEroare = nullptr;
    kit::ListaCarduri *m_listaClase = nullptr;
    QLabel *m_numeClasa = nullptr;
    orar::GrilaClasaModel *m_modelGrila = nullptr;
    orar_ui::VedereOrar *m_grila = nullptr;
    QLabel *m_titluPaleta = nullptr;
    QLabel *m_totalOre = nullptr;
    QWidget *m_butoanePaleta = nullptr;
    QScrollArea *m_zonaPaleta = nullptr;
    kit::FlowLayout *m_fluxPaleta = nullptr;
    QStackedWidget *m_ansambluStack = nullptr;
    QWidget *m_bandaConflicte = nullptr;
    QLabel *m_iconConflicte = nullptr;
    QLabel *m_conflicte = nullptr;
    QPushButton *m_veziConflicte = nullptr;
    QWidget *m_baraAfisate = nullptr;
    QLabel *m_iconAfisate = nullptr;
    QLabel *m_textAfisate = nullptr;
    QPushButton *m_aratToate = nullptr;
    orar::AnsambluModel *m_ansamblu1 = nullptr;
    orar::AnsambluModel *m_ansamblu2 = nullptr;
    QList<QLabel *> m_antetZile;   // the day headings over the overview's tables
    orar_ui::VedereOrar *m_vedere1 = nullptr;
    orar_ui::VedereOrar *m_vedere2 = nullptr;
};
