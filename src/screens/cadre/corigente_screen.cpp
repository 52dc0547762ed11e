/*
 * Adapts the shared ExamenColoanaScreen to corigență marks: texte() hands it the wording and the
 * API calls, and the methods here describe a pupil's row and react to a tap. _aplicaLista notes
 * whether the class is primary, and that flag decides how a row is read and whether a tap opens
 * the qualifier picker or the numeric mark dialog. Both end in _save or _delete, which wrap one
 * API call and pass it to the base's _scrie. A pupil's state comes from examene::randCorigent for
 * both the row and the tap, so the two agree.
 */
#include "screens/cadre/corigente_screen.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/examene_reguli.h"
#include "screens/cadre/examene_ui.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kPortocaliuInchis(0xE6, 0x4A, 0x19);

// A free function, because its result is an argument of the base constructor and is needed before
// any member of CorigenteScreen exists.
ExamenColoanaScreen::Texte texte()
{
    ExamenColoanaScreen::Texte t;
    t.titlu = u"Corigențe"_s;
    t.culoare = kPortocaliuInchis;
    t.bandaInchis = QColor(0xBF, 0x36, 0x0C);
    t.bandaDeschis = QColor(0xFB, 0xE9, 0xE7);
    t.banda = u"Apar doar elevii CORIGENȚI (media anuală insuficientă). 1–2 corigențe = corigent; 3+ = repetent "
              u"(nu se introduce notă). Notă cu 2 zecimale la V–XIII, calificativ la I–IV."_s;
    t.faraClase = u"Nu aveți clase eligibile (I–XIII) la care predați."_s;
    t.eroareClase = u"Nu s-au putut încărca clasele. Verificați conexiunea."_s;
    t.cheieValida = u"is_eligibil"_s;
    t.mesajInvalida = u"Clasă neeligibilă (corigențele nu se aplică la pregătitoare)."_s;
    t.mesajFaraDiscipline = u"Nu există corigenți la disciplinele dvs. în această clasă."_s;
    t.etichetaDisciplina = u"Disciplina (cu corigenți)"_s;
    t.alegetiClasa = u"Alegeți clasa."_s;
    t.alegetiDisciplina = u"Alegeți disciplina pentru a vedea corigenții."_s;
    t.faraElevi = u"Niciun corigent la această disciplină."_s;
    t.cheieCalificative = u"corig_calif"_s;
    // Pointers to member functions, not calls: the base is told which requests belong to this
    // screen and needs a service object to run them.
    t.cereClase = &CadreApiService::getCorigenteClase;
    t.cereDiscipline = &CadreApiService::getCorigenteDiscipline;
    t.cereLista = &CadreApiService::getCorigenteLista;
    return t;
}

} // namespace

CorigenteScreen::CorigenteScreen(QWidget *parent) : ExamenColoanaScreen(texte(), parent)
{
    setObjectName(u"corigenteScreen"_s);
    // Started from this constructor because the base is complete by now, so virtual calls made
    // from here on reach this class. During the base constructor they would not.
    _porneste();
}

void CorigenteScreen::_aplicaLista(const QJsonObject &data)
{
    const QJsonValue primar = data.value(u"este_primar");
    // Nothing but a JSON true counts as primary. A missing field, null, 1 or "true" gives false
    // and so leads to the numeric dialog.
    m_estePrimar = primar.isBool() && primar.toBool();
}

QString CorigenteScreen::_etichetaDisciplina(const QJsonObject &disciplina) const
{
    return examene::etichetaDisciplinaCorigente(disciplina);
}

// Turns the pupil's state into a card: a lock for a blocked pupil, the result in the badge when
// there is one, and a plus sign when it is still to be entered. A result labelled "7.50" also
// gives the text "Corig: 7.50".
kit::RandCard CorigenteScreen::_rand(const QJsonObject &elev) const
{
    using examene_ui::Semn;
    const examene::RandCorigent r = examene::randCorigent(elev, m_estePrimar);
    kit::RandCard rand;
    switch (r.tip) {
    case examene::TipRand::Blocat:
        rand = examene_ui::randElev(elev, {QString(), Semn::Interzis, QColor(0xFF, 0xEB, 0xEE), r.culoare}, r.subtitlu,
                                    r.culoare, QString(), {});
        examene_ui::semnDreapta(rand, Semn::Lacat, r.culoare, u"Repetent"_s);
        break;
    case examene::TipRand::CuRezultat:
        rand = examene_ui::randElev(elev, {r.eticheta, Semn::Editare, r.culoare, Qt::white}, r.subtitlu, examene::kGri,
                                    u"Corig: "_s + r.eticheta, r.culoare);
        break;
    case examene::TipRand::FaraRezultat:
        rand = examene_ui::randElev(elev, {QString(), Semn::Editare, QColor(0xFF, 0xE0, 0xB2), kPortocaliuInchis},
                                    r.subtitlu, examene::kGri, QString(), {});
        examene_ui::semnDreapta(rand, Semn::Adaugare, kPortocaliuInchis, u"Adaugă nota de corigență"_s);
        break;
    }
    return rand;
}

void CorigenteScreen::_deschide(const QJsonObject &elev)
{
    _onTapElev(elev);
}

void CorigenteScreen::_onTapElev(const QJsonObject &elev)
{
    // The state is worked out again from the pupil's data, since a blocked row can still be
    // tapped. Such a tap gets an explanation and no dialog.
    if (examene::randCorigent(elev, m_estePrimar).tip == examene::TipRand::Blocat) {
        examene_ui::snackEroare(this, u"Elev REPETENT (3+ corigențe) — nu se introduce notă de corigență."_s, 4000);
        return;
    }
    // Both dialogs dereference afisat() without a test of their own, so they must not be reached
    // while it is empty.
    if (!afisat())
        return;
    if (m_estePrimar)
        _showCalificativPicker(elev);
    else
        _showNotaDialog(elev);
}

void CorigenteScreen::_showNotaDialog(const QJsonObject &elev)
{
    // The flag is false because this dialog is opened for classes that are not primary.
    const examene::RandCorigent r = examene::randCorigent(elev, false);
    // A copy of what is shown now. Saving or deleting later uses this class and subject, not
    // whatever the screen shows at that moment.
    const Afisat unde = *afisat();
    const int idElev = examene::intregSau(elev.value(u"id_elevi_siiir"), 0);
    const QString nume = examene::text(elev.value(u"nume"));

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"notaDialog"_s);
    // A new dialog is built on each tap, so a closed one must delete itself or it would stay with
    // the screen as a hidden child.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(nume);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(examene_ui::titluFoaie(nume, dialog));
    layout->addWidget(new QLabel(u"Corigență — "_s + stare().numeDisciplinaAleasa, dialog));
    layout->addSpacing(8);
    layout->addWidget(new QLabel(u"Nota la corigență (1.00 – 10.00)"_s, dialog));
    auto *camp = new QLineEdit(r.textInitial, dialog);
    camp->setObjectName(u"nota"_s);
    camp->setAccessibleName(u"Nota la corigență (1.00 – 10.00)"_s);
    // Limits what can be typed, while the mark itself is judged by verificaNotaCorigenta when it
    // is saved.
    camp->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromUtf16(examene::kCaractereNota)), camp));
    layout->addWidget(camp);
    auto *eroare = new QLabel(dialog);
    eroare->setObjectName(u"eroareNota"_s);
    kit::ton(eroare, kit::Ton::eroare);
    eroare->hide();
    layout->addWidget(eroare);

    QDialogButtonBox *butoane = kit::subsolDialog(dialog);
    if (r.poateSterge) {
        QPushButton *sterge = kit::butonSubsol(butoane, u"Șterge"_s, QDialogButtonBox::DestructiveRole, u"sterge"_s);
        kit::varianta(sterge, kit::Varianta::pericolContur);
        // Push buttons in a QDialog are auto-default, so Enter would press this one while it has
        // the focus.
        sterge->setAutoDefault(false);
        connect(sterge, &QPushButton::clicked, this, [this, dialog, unde, idElev] {
            // With WA_DeleteOnClose the deletion is deferred to the event loop, so the captured
            // values can still be used on the next line.
            dialog->close();
            _delete(unde, idElev);
        });
    }
    QPushButton *renunta = kit::butonSubsol(butoane, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveaza"_s);
    // Enter in the mark field presses this button.
    salveaza->setDefault(true);
    connect(salveaza, &QPushButton::clicked, this, [this, dialog, camp, eroare, unde, idElev] {
        // The mark is checked when it is saved, not while it is typed.
        const examene::VerificareNota v = examene::verificaNotaCorigenta(camp->text());
        // A rejected mark keeps the dialog open with the typed text. The error is also set as the
        // field's accessible description, so a screen reader can announce it when the focus
        // returns there.
        if (!v.ok()) {
            eroare->setText(v.eroare);
            eroare->show();
            camp->setAccessibleDescription(v.eroare);
            camp->setFocus();
            return;
        }
        dialog->accept();
        // What is sent is the value returned by the check, not the raw text of the field.
        _save(unde, idElev, v.valoare);
    });
    layout->addWidget(butoane);
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(salveaza);
    // open() returns at once, so the outcome is handled in the button slots above. The initial
    // text is selected afterwards, so typing replaces it.
    dialog->open();
    camp->setFocus();
    camp->selectAll();
}

// The counterpart of _showNotaDialog for primary classes. It has no save button: a tap on a
// qualifier closes the sheet and saves.
void CorigenteScreen::_showCalificativPicker(const QJsonObject &elev)
{
    const examene::RandCorigent r = examene::randCorigent(elev, true);
    const Afisat unde = *afisat();
    const int idElev = examene::intregSau(elev.value(u"id_elevi_siiir"), 0);

    auto *foaie = new examene_ui::Foaie(this);
    foaie->setObjectName(u"foaieCalificativ"_s);
    QVBoxLayout *layout = foaie->continut();
    layout->addWidget(examene_ui::titluFoaie(examene::text(elev.value(u"nume")), foaie));
    layout->addWidget(examene_ui::textGri(u"Corigență — "_s + stare().numeDisciplinaAleasa, foaie));
    layout->addSpacing(6);
    layout->addWidget(new QLabel(u"Calificativ obținut la corigență:"_s, foaie));
    auto *chipuri = new QHBoxLayout;
    for (const QJsonObject &c : stare().calificative) {
        const int id = examene::intregSau(c.value(u"id"), 0);
        // Marks the qualifier the pupil already has: if calificativSelectat is 3, the chip with id
        // 3 is drawn as selected. It stays connected, so tapping it saves the same value again.
        const bool selectat = r.calificativSelectat == id;
        const examene::CuloriChip culori = examene::culoriChip(examene::culoareCalificativ(id), selectat);
        QPushButton *chip = examene_ui::chip(examene::text(c.value(u"nume")), culori.fond, culori.text, selectat, id, foaie);
        connect(chip, &QPushButton::clicked, this, [this, foaie, unde, idElev, id] {
            foaie->close();
            // The id goes out as text, 3 as "3", because _save takes a string for marks and
            // qualifiers alike.
            _save(unde, idElev, QString::number(id));
        });
        chipuri->addWidget(chip);
    }
    chipuri->addStretch();
    layout->addLayout(chipuri);
    if (r.poateSterge) {
        QPushButton *sterge = examene_ui::butonSterge(u"Șterge corigența"_s, foaie);
        connect(sterge, &QPushButton::clicked, this, [this, foaie, unde, idElev] {
            foaie->close();
            _delete(unde, idElev);
        });
        layout->addWidget(sterge, 0, Qt::AlignLeft);
    }
    foaie->deschide();
}

// `valoare` is the checked mark or the id of a qualifier, depending on the dialog it came from.
void CorigenteScreen::_save(const Afisat &unde, int idElev, const QString &valoare)
{
    _scrie(
        unde,
        [idElev, valoare](CadreApiService &api, ClassRoom clasa, int ordine) {
            return api.saveCorigenta(std::move(clasa), idElev, ordine, valoare);
        },
        false);
}

// Follows the same path as _save with no value to send, and differs in the last argument of
// _scrie, true here and false there.
void CorigenteScreen::_delete(const Afisat &unde, int idElev)
{
    _scrie(
        unde,
        [idElev](CadreApiService &api, ClassRoom clasa, int ordine) {
            return api.deleteCorigenta(std::move(clasa), idElev, ordine);
        },
        true);
}
