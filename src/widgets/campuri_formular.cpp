#include "widgets/campuri_formular.h"

#include "core/cadre/discipline_cadre.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

QLabel *etichetaCamp(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    ton(l, Ton::secundar);
    l->setStyleSheet(u"font-size:9pt;"_s);
    return l;
}

QVBoxLayout *cutieCamp(const QString &eticheta, QWidget *control, QWidget *parent, QLabel **titlu)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    QLabel *t = etichetaCamp(eticheta, w);
    l->addWidget(t);
    control->setParent(w);
    l->addWidget(control);
    if (titlu)
        *titlu = t;
    return l;
}

QLabel *eroareCamp(const QString &nume, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nume);
    l->setTextFormat(Qt::PlainText);
    ton(l, Ton::eroare);
    l->setStyleSheet(u"font-size:9pt;"_s);
    l->hide();
    return l;
}

QWidget *campCuEroare(const QString &eticheta, QWidget *control, const QString &cheie, QWidget *parent,
                      QLabel **eroare, QLabel **titlu)
{
    QVBoxLayout *l = cutieCamp(eticheta, control, parent, titlu);
    QWidget *cutie = l->parentWidget();
    *eroare = eroareCamp(u"eroare_"_s + cheie, cutie);
    l->addWidget(*eroare);
    l->addStretch(1);
    return cutie;
}

QWidget *randCampuri(QWidget *parent, std::initializer_list<std::pair<QWidget *, int>> campuri)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    for (const auto &[camp, parte] : campuri) {
        if (parte < 0)
            camp->setFixedWidth(-parte);
        l->addWidget(camp, std::max(parte, 0));
    }
    return w;
}

void majusculeDePropozitie(QLineEdit *camp)
{
    QObject::connect(camp, &QLineEdit::textEdited, camp, [camp](const QString &scris) {
        const QString corectat = discipline_cadre::cuMajusculeDePropozitie(scris);
        if (corectat != scris) {
            const int cursor = camp->cursorPosition();
            camp->setText(corectat);
            camp->setCursorPosition(cursor);
        }
    });
}

} // namespace kit
