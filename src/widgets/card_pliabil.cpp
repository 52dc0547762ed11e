#include "widgets/card_pliabil.h"

#include "widgets/text_simplu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

CardPliabil::CardPliabil(const QString &titlu, const QString &subtitlu, Corp corp, bool deschis, QWidget *parent)
    : QFrame(parent), m_fabrica(std::move(corp))
{
    setObjectName(u"cardPliabil"_s);
    setFrameShape(QFrame::StyledPanel);
    m_coloana = new QVBoxLayout(this);
    m_coloana->setContentsMargins(0, 0, 0, 0);
    m_coloana->setSpacing(0);
    m_antet = new QWidget(this);
    m_antet->setObjectName(u"antetCard"_s);
    m_antet->setCursor(Qt::PointingHandCursor);
    m_antet->installEventFilter(this);
    auto *rand = new QHBoxLayout(m_antet);
    rand->setContentsMargins(12, 8, 8, 8);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    // Wrapped texts that remember their heights: a page of cards settling asks each for the
    // same few widths again and again.
    m_titlu = new TextInfasurat(titlu, m_antet);
    m_titlu->setObjectName(u"titluCard"_s);
    m_titlu->setTextFormat(Qt::PlainText);
    m_titlu->setWordWrap(true);
    texte->addWidget(m_titlu);
    m_subtitlu = new TextInfasurat(subtitlu, m_antet);
    m_subtitlu->setObjectName(u"subtitluCard"_s);
    m_subtitlu->setTextFormat(Qt::PlainText);
    m_subtitlu->setWordWrap(true);
    m_subtitlu->setStyleSheet(u"color: #616161; font-size: 9pt;"_s);
    m_subtitlu->setVisible(!subtitlu.isEmpty());
    texte->addWidget(m_subtitlu);
    rand->addLayout(texte, 1);
    m_sageata = new QToolButton(m_antet);
    m_sageata->setObjectName(u"sageataCard"_s);
    m_sageata->setAutoRaise(true);
    connect(m_sageata, &QToolButton::clicked, this, [this] { setDeschis(!m_deschis); });
    rand->addWidget(m_sageata);
    m_coloana->addWidget(m_antet);
    setDeschis(deschis);
    m_sageata->setArrowType(m_deschis ? Qt::UpArrow : Qt::DownArrow);
}

void CardPliabil::setCapat(QWidget *capat)
{
    auto *rand = static_cast<QHBoxLayout *>(m_antet->layout());
    capat->setParent(m_antet);
    rand->insertWidget(rand->count() - 1, capat);
}

void CardPliabil::setInsigna(QWidget *insigna)
{
    auto *rand = static_cast<QHBoxLayout *>(m_antet->layout());
    insigna->setParent(m_antet);
    rand->insertWidget(0, insigna);
}

void CardPliabil::setFaraSageata(bool fara)
{
    m_sageata->setVisible(!fara);
}

void CardPliabil::setLatimeSageata(int latime)
{
    m_sageata->setFixedWidth(latime);
}

void CardPliabil::setDeschis(bool deschis)
{
    if (deschis && !m_corp && m_fabrica) {
        m_corp = m_fabrica(this);
        m_coloana->addWidget(m_corp);
    }
    const bool schimbat = deschis != m_deschis;
    m_deschis = deschis;
    if (m_corp)
        m_corp->setVisible(deschis);
    m_sageata->setArrowType(deschis ? Qt::UpArrow : Qt::DownArrow);
    // The arrow has no text: say what a click on it does, for a pointer and for a screen reader.
    const QString actiune = deschis ? u"Restrânge"_s : u"Extinde"_s;
    m_sageata->setToolTip(actiune);
    m_sageata->setAccessibleName(actiune);
    if (schimbat)
        Q_EMIT comutat(deschis);
}

bool CardPliabil::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_antet && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        setDeschis(!m_deschis);
        return true;
    }
    return QFrame::eventFilter(obj, event);
}

} // namespace kit
