#include "screens/contracte/contracte_ui.h"

#include "widgets/pictograme.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracte_ui {
namespace {

// Keeps the "+" at the bottom right of its host.
class PlusLaColt final : public QObject
{
public:
    PlusLaColt(QToolButton *buton, QWidget *gazda) : QObject(buton), m_buton(buton), m_gazda(gazda)
    {
        gazda->installEventFilter(this);
        aseaza();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_gazda && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            aseaza();
        return false;
    }

private:
    void aseaza()
    {
        m_buton->move(m_gazda->width() - m_buton->width() - 20, m_gazda->height() - m_buton->height() - 20);
        m_buton->raise();
    }
    QToolButton *m_buton;
    QWidget *m_gazda;
};

} // namespace

QLineEdit *campCautare(const QString &indiciu, const QString &nume, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    e->setPlaceholderText(indiciu);
    e->setClearButtonEnabled(true);
    e->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 20), QLineEdit::LeadingPosition);
    e->setStyleSheet(u"QLineEdit{background:#F5F5F5;border:1px solid #BDBDBD;border-radius:12px;padding:6px;}"_s);
    return e;
}

QToolButton *butonPlus(const QString &nume, QWidget *gazda)
{
    auto *b = new QToolButton(gazda);
    b->setObjectName(nume);
    b->setIcon(kit::pictograma(u"add"_s, Qt::white, 28));
    b->setIconSize(QSize(28, 28));
    b->setFixedSize(56, 56);
    b->setToolTip(u"Adaugă"_s);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton{background:#3F51B5;border-radius:28px;}"_s);
    new PlusLaColt(b, gazda);
    return b;
}

QWidget *mesajCentrat(const QString &text, const QString &nume, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    auto *label = new QLabel(text, w);
    label->setObjectName(nume);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"color:#757575;font-size:12pt;"_s);
    l->addWidget(label, 1, Qt::AlignCenter);
    return w;
}

} // namespace contracte_ui
