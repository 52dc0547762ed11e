/*
 * Lists the class's pupils with a mark for whether an address is on record, and edits one pupil's
 * address in a dialog. _citeste supplies the pupils, _randuri turns them into cards and counts the
 * completed addresses on the way, and _antet prints that count, so the header is right only when
 * it is built after the rows. editeaza fills the form from the pupil's object and hands over two
 * callbacks, one that makes the request body from the fields and one that sends it.
 */
#include "screens/diriginte/adrese_elevi_tab.h"

#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "widgets/lista_carduri.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The address form: three sections; the block's four fields side by side, the parents' in pairs.
class DialogAdresa final : public QDialog
{
public:
    DialogAdresa(const QString &nume, const QJsonObject &adresa, QWidget *parent) : QDialog(parent)
    {
        setObjectName(u"dialogAdresa"_s);
        setWindowTitle(u"Adresă — "_s + nume);
        auto *root = new QVBoxLayout(this);
        root->addWidget(diriginte_ui::titluDialog(u"Adresă — "_s + nume, this, 14));
        auto *scroll = kit::zonaDerulata(this);
        auto *corp = new QWidget(scroll);
        // The scroll area's minimum of 570 below leaves 20 pixels beside this fixed width.
        corp->setFixedWidth(550);
        auto *coloana = new QVBoxLayout(corp);
        // An index by key lets the layout table below pick fields in its own order. A key that
        // campuriAdresa() does not know would give a default entry, and so a field without its
        // label.
        QHash<QString, diriginte::CampAdresa> dupaCheie;
        for (const diriginte::CampAdresa &camp : diriginte::campuriAdresa())
            dupaCheie.insert(camp.cheie, camp);
        // The block's four fields share a line, and so do each parent's two.
        const QList<QStringList> randuri{
            {u"judet"_s}, {u"localitate"_s}, {u"mediu"_s}, {u"strada"_s}, {u"numar"_s},
            {u"bloc"_s, u"scara"_s, u"etaj"_s, u"apartament"_s}, {u"cod_postal"_s},
            {u"locul_nasterii"_s}, {u"judet_sector_nasterii"_s},
            {u"mama"_s, u"nume_mama"_s}, {u"tata"_s, u"nume_tata"_s}};
        // The section shown last. A heading is added when a row's first key belongs to another
        // section, so rows of one section must stay next to each other, or its heading would
        // appear twice.
        QString sectiune;
        for (const QStringList &rand : randuri) {
            if (dupaCheie.value(rand.first()).sectiune != sectiune) {
                sectiune = dupaCheie.value(rand.first()).sectiune;
                auto *antet = new QLabel(sectiune, corp);
                QFont fs = antet->font();
                fs.setPointSize(14);
                fs.setBold(true);
                antet->setFont(fs);
                coloana->addSpacing(6);
                coloana->addWidget(antet);
            }
            auto *linie = new QHBoxLayout;
            for (const QString &cheie : rand) {
                auto *bloc = new QVBoxLayout;
                bloc->setSpacing(1);
                auto *eticheta = new QLabel(dupaCheie.value(cheie).eticheta, corp);
                kit::ton(eticheta, kit::Ton::secundar);
                eticheta->setStyleSheet(u"font-size:8pt;"_s);
                bloc->addWidget(eticheta);
                auto *edit = new QLineEdit(json::text(adresa, cheie), corp);
                edit->setObjectName(cheie);
                edit->setAccessibleName(dupaCheie.value(cheie).eticheta);
                bloc->addWidget(edit);
                linie->addLayout(bloc, 1);
                // The key that names the edit also files it here, and campuri() returns the values
                // under these same keys.
                m_campuri.insert(cheie, edit);
            }
            coloana->addLayout(linie);
        }
        coloana->addStretch();
        scroll->setWidget(corp);
        scroll->setMinimumWidth(570);
        root->addWidget(scroll, 1);
        diriginte_ui::butoaneDialog(this, root);
        resize(600, 560);
    }

    // Text is returned as typed, without trimming. A field left blank gives an empty string and
    // not a missing key, so the object holds a value for each field of the form.
    QJsonObject campuri() const
    {
        QJsonObject out;
        for (auto it = m_campuri.cbegin(); it != m_campuri.cend(); ++it)
            out.insert(it.key(), it.value()->text());
        return out;
    }

private:
    QHash<QString, QLineEdit *> m_campuri;
};

} // namespace

AdreseEleviTab::AdreseEleviTab(QWidget *parent) : TabListaElevi(parent)
{
    setObjectName(u"adreseEleviTab"_s);
    // The class is final, so virtual calls made from here already reach its own overrides.
    reincarca();
}

QCoro::Task<QList<QJsonObject>> AdreseEleviTab::_citeste()
{
    co_return co_await cadreApiProvider()->getDiriginteAdrese();
}

QList<kit::RandCard> AdreseEleviTab::_randuri()
{
    // Each pupil's address is read once, for its row and for the header's count.
    m_completate = 0;
    QList<kit::RandCard> randuri;
    randuri.reserve(elevi().size());
    for (const QJsonObject &elev : elevi()) {
        const diriginte::AdresaPeRand adresa = diriginte::adresaPeRand(elev);
        m_completate += adresa.completata ? 1 : 0;
        randuri.append(_randCu(elev, adresa));
    }
    return randuri;
}

QWidget *AdreseEleviTab::_antet(QWidget *parent)
{
    return diriginte_ui::antetCompletare(u"home"_s, u"Adrese completate: "_s, m_completate, int(elevi().size()), parent,
                                         [this] { reincarca(); });
}

kit::RandCard AdreseEleviTab::_rand(const QJsonObject &elev) const
{
    // Makes one pupil's card alone: the address is read again, and the header's count stays as
    // _randuri left it.
    return _randCu(elev, diriginte::adresaPeRand(elev));
}

kit::RandCard AdreseEleviTab::_randCu(const QJsonObject &elev, const diriginte::AdresaPeRand &adresa) const
{
    return diriginte_ui::randElev(adresa.completata ? u"check"_s : u"add"_s,
                                  adresa.completata ? diriginte_ui::kVerde : diriginte_ui::kRosu,
                                  diriginte::numeLista(elev), elev, adresa.linii);
}

void AdreseEleviTab::editeaza(const QJsonObject &elev)
{
    auto *dialog = new DialogAdresa(diriginte::numeDialog(elev), diriginte::adresaDe(elev), this);
    // Copied out of elev because the callback below runs later, when the caller's reference may be
    // gone. That callback reads the dialog through a plain pointer, so it must run while the
    // dialog exists.
    const QJsonValue cnp = elev.value(u"cnp"_s);
    editeazaCu(dialog, [dialog, cnp] { return diriginte::corpAdresa(cnp, dialog->campuri()); },
               [](json::PerechiOrdonate corp) { return cadreApiProvider()->saveDiriginteAdresa(std::move(corp)); });
}
