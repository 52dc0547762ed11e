#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace kit {

// A search field: the grey magnifier at its start, `indemn` while empty.
QLineEdit *campCuLupa(QWidget *parent, const QString &nume, const QString &indemn);

} // namespace kit
