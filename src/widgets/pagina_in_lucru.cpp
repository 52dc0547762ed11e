/*
 * Builds a placeholder page from an optional top bar and one centred message. The constructor lays
 * out both, the label alone holds the message that mesaj() reads back, and paginaInLucru() makes
 * the variant with the back-arrow bar.
 */
#include "widgets/pagina_in_lucru.h"

#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

PaginaInLucru::PaginaInLucru(const QString &titlu, const QString &mesaj, Bara bara, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"placeholderPage"_s);
    // Without this attribute a QWidget subclass does not paint its style sheet background. The id
    // selector below keeps the colour off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#placeholderPage { background: #F0F2F5; }"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Niciuna matches neither branch, so the message then fills the page alone.
    if (bara == Bara::Comuna)
        layout->addWidget(new VeridanAppBar(titlu, this));
    else if (bara == Bara::Ecran)
        layout->addWidget(baraEcran(titlu, this).bara);
    m_text = new QLabel(mesaj, this);
    m_text->setObjectName(u"placeholderText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
}

QString PaginaInLucru::mesajModul(const QString &titlu)
{
    return u"Modulul „%1” va fi disponibil în curând."_s.arg(titlu);
}

QString PaginaInLucru::mesaj() const
{
    return m_text->text();
}

QWidget *paginaInLucru(const QString &titlu, QWidget *parent)
{
    return new PaginaInLucru(titlu, titlu + u"\n\nModulul va fi disponibil în curând."_s, PaginaInLucru::Bara::Ecran, parent);
}

} // namespace kit
