#include "screens/incadrare/incadrare_ui.h"

#include "core/incadrare/incadrare_logic.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QColor>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace incadrare_ui {

QLabel *pastila(const QString &text, quint32 culoare, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"pastila"_s);
    kit::insignaInCuloare(l, QColor::fromRgba(culoare));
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
        QString v = incadrare::valoareInfo(valoare);
        if (v != u"—" || sufix.isEmpty())
            v += sufix;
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

} // namespace incadrare_ui
