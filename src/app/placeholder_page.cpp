#include "app/placeholder_page.h"

#include "widgets/veridan_app_bar.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PlaceholderPage::PlaceholderPage(const QString &ecran, const QString &cale, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"placeholderPage"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#placeholderPage { background: #F0F2F5; }"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new VeridanAppBar(ecran, this));
    auto *text = new QLabel(u"Ecranul „"_s + ecran + u"” ("_s + cale + u") nu este încă disponibil."_s, this);
    text->setObjectName(u"placeholderText"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
}
