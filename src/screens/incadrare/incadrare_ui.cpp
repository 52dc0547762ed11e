#include "screens/incadrare/incadrare_ui.h"

#include "core/incadrare/incadrare_logic.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace incadrare_ui {

namespace {

// Enter on a row chooses it and goes no further, so the dialog's own button is not pressed
// too; Down in the field steps into the list.
class TasteAlegereIncadrare final : public QObject
{
public:
    TasteAlegereIncadrare(QListWidget *lista, QLineEdit *camp, std::function<void(int)> alege)
        : QObject(lista), m_lista(lista), m_camp(camp), m_alege(std::move(alege))
    {
        lista->installEventFilter(this);
        if (camp)
            camp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int tasta = static_cast<QKeyEvent *>(event)->key();
        if (obiect == m_lista && (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)) {
            if (m_lista->currentRow() < 0)
                return false;
            m_alege(m_lista->currentRow());
            return true;
        }
        if (obiect == m_camp && tasta == Qt::Key_Down && m_lista->isVisible() && m_lista->count() > 0) {
            m_lista->setFocus();
            if (m_lista->currentRow() < 0)
                m_lista->setCurrentRow(0);
            return true;
        }
        return false;
    }

private:
    QListWidget *m_lista;
    QLineEdit *m_camp;
    std::function<void(int)> m_alege;
};

} // namespace

QLabel *pastila(const QString &text, quint32 culoare, QWidget *parent, int raza, int laterala, int verticala)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"pastila"_s);
    const QColor c = QColor::fromRgba(culoare);
    QColor fond = c;
    fond.setAlphaF(0.12);
    kit::insignaInCuloare(l, c, fond, kit::Greutate::bold, 11.5, raza, laterala, verticala);
    return l;
}

// An info line: the label and the value, or "necompletat" in red when marked missing.
QLabel *info(const QString &eticheta, const QJsonValue &valoare, bool lipsa, QWidget *parent, const QString &sufix)
{
    auto *l = new QLabel(parent);
    l->setObjectName(u"info"_s);
    l->setTextFormat(Qt::RichText);
    const QString et = eticheta.toHtmlEscaped() + u": "_s;
    if (lipsa) {
        l->setText(u"<span style='color:#B71C1C'>"_s + et + u"</span><b style='color:#B71C1C'>necompletat</b>"_s);
    } else {
        // The unit stays after "—" too: the line reads "— ore" when the server sent none.
        const QString v = incadrare::valoareInfo(valoare) + sufix;
        l->setText(u"<span style='color:rgba(0,0,0,115)'>"_s + et + u"</span>"_s + v.toHtmlEscaped());
    }
    return l;
}

QPushButton *butonIntro(const QString &icon, const QString &text, quint32 culoare, QWidget *parent)
{
    // A header's actions sit side by side: outlined, each icon in the colour of its meaning.
    auto *b = new QPushButton(text, parent);
    kit::varianta(b, kit::Varianta::contur);
    b->setIcon(kit::pictograma(icon, QColor::fromRgba(culoare), 18));
    return b;
}

QAction *stergereCautare(QLineEdit *camp)
{
    auto *sterge = new QAction(kit::pictograma(u"close"_s, QColor(0x75, 0x75, 0x75), 18), u"Şterge căutarea"_s, camp);
    sterge->setObjectName(u"stergeCautarea"_s);
    sterge->setToolTip(u"Şterge căutarea"_s);
    // Hidden only once added: the field's button follows the action's later changes only.
    camp->addAction(sterge, QLineEdit::TrailingPosition);
    sterge->setVisible(!camp->text().isEmpty());
    QObject::connect(camp, &QLineEdit::textChanged, sterge, [sterge](const QString &t) { sterge->setVisible(!t.isEmpty()); });
    QObject::connect(sterge, &QAction::triggered, camp, [camp] {
        camp->clear();
        camp->setFocus();
    });
    return sterge;
}

void alegereDinLista(QListWidget *lista, QLineEdit *camp, std::function<void(int)> alege)
{
    // Under a style that activates on a single click one click emits both signals: the click
    // is then left to the activation, so a row is chosen once.
    QObject::connect(lista, &QListWidget::itemClicked, lista, [lista, alege](QListWidgetItem *item) {
        if (!lista->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, lista))
            alege(lista->row(item));
    });
    QObject::connect(lista, &QListWidget::itemActivated, lista, [lista, alege](QListWidgetItem *item) { alege(lista->row(item)); });
    new TasteAlegereIncadrare(lista, camp, std::move(alege));
}

} // namespace incadrare_ui
