/*
 * Centres a width-capped column between two equal stretches.
 */
#include "screens/contracte/coloana_centrata.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace contracte_ui {

QVBoxLayout *coloanaCentrata(QWidget *exterior, int latimeMaxima, const QMargins &margini)
{
    auto *le = new QHBoxLayout(exterior);
    le->setContentsMargins(margini);
    auto *coloana = new QWidget(exterior);
    coloana->setMaximumWidth(latimeMaxima);
    le->addStretch(1);
    // Weight 100 against 1 and 1 gives the column nearly all the width until its maximum stops it;
    // the sides share the rest.
    le->addWidget(coloana, 100);
    le->addStretch(1);
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

} // namespace contracte_ui
