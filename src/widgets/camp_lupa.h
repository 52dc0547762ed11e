#pragma once

#include <functional>

class QLineEdit;
class QObject;
class QString;
class QWidget;

namespace kit {

// A typed field led by one of the set's icons (grey, 18 px) at its start, `indemn` while empty,
// in the theme's rounded outline.
QLineEdit *campCuPictograma(QWidget *parent, const QString &nume, const QString &indemn, const QString &pictograma);
// A search field: the grey magnifier at its start, `indemn` while empty.
QLineEdit *campCuLupa(QWidget *parent, const QString &nume, const QString &indemn);
// What the field's own clear button does besides emptying it (its signal may come before the
// field has emptied itself); none without a clear button.
void laGolire(QLineEdit *camp, QObject *context, std::function<void()> faci);

} // namespace kit
