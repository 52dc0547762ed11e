#include "screens/contracte/detalii_documente.h"

#include "screens/contracte/contracte_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/pagina_in_lucru.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *paginaInLucruDocument(const QString &nume, const QString &titlu, const QString &modul, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(nume);
    auto *root = new QVBoxLayout(w);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    const kit::BaraEcran bara = kit::baraEcran(titlu, w, contracte_ui::kIndigo);
    // A subject is the user's text, never markup.
    bara.titlu->setTextFormat(Qt::PlainText);
    root->addWidget(bara.bara);
    root->addWidget(new kit::PaginaInLucru(titlu, kit::PaginaInLucru::mesajModul(modul), kit::PaginaInLucru::Bara::Niciuna, w),
                    1);
    return w;
}

} // namespace

QWidget *paginaDetaliuAdresa(const Adresa &adresa, QWidget *parent)
{
    const QString titlu = adresa.subiect.isEmpty() ? u"Adresă"_s : adresa.subiect;
    return paginaInLucruDocument(u"detaliuAdresa"_s, titlu, u"Detalii adresă"_s, parent);
}

QWidget *paginaDetaliuPv(const ProcesVerbal &pv, QWidget *parent)
{
    const QString titlu = pv.titlu.isEmpty() ? u"Proces verbal"_s : pv.titlu;
    return paginaInLucruDocument(u"detaliuPv"_s, titlu, u"Detalii proces verbal"_s, parent);
}
