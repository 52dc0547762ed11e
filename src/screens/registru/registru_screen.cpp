#include "screens/registru/registru_screen.h"

#include "core/router.h"
#include "screens/registru/registru_sesiune.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RegistruScreen::RegistruScreen(QWidget *parent)
    : RegistruScreen(registruProvider(), [](const QString &path) { routerProvider().go(path); }, parent)
{
}

RegistruScreen::RegistruScreen(RegistruSesiune &sesiune, std::function<void(const QString &)> navigate,
                               QWidget *parent)
    : QWidget(parent), m_sesiune(sesiune), m_navigate(std::move(navigate))
{
    setObjectName(u"registruScreen"_s);
    setProperty("role", u"page"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    auto *titlu = new QLabel(u"Registru intrare–ieșire"_s, this);
    titlu->setStyleSheet(u"color: #1565C0; font-size: 20pt; font-weight: bold;"_s);
    titlu->setAlignment(Qt::AlignCenter);
    layout->addWidget(titlu);
    m_text = new QLabel(this);
    m_text->setObjectName(u"registruText"_s);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    auto *iesire = new QPushButton(u"Ieșire"_s, this);
    iesire->setObjectName(u"iesireButton"_s);
    iesire->setProperty("role", u"danger"_s);
    layout->addWidget(iesire, 0, Qt::AlignCenter);
    connect(iesire, &QPushButton::clicked, this, [this] {
        m_sesiune.iesire();
        m_navigate(u"/login"_s);
    });
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

void RegistruScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_sesiune.profil())
        QTimer::singleShot(0, this, [this] { m_navigate(u"/login"_s); });
}

void RegistruScreen::_redraw()
{
    const auto &profil = m_sesiune.profil();
    if (!profil) {
        m_text->setText(QString());
        return;
    }
    QString text = profil->numeComplet() + u" — "_s + profil->unitate.denumire;
    if (m_sesiune.trebuieParolaNoua())
        text += u"\nEste necesară o parolă nouă înainte de a lucra în registru."_s;
    else if (m_sesiune.anAles())
        text += u"\nRegistrul anului "_s + QString::number(m_sesiune.anAles()->anul);
    m_text->setText(text);
}
