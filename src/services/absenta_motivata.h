#pragma once

#include <QString>

class QJsonValue;

// The one reading of an absence's "motivat" flag, shared by every document so that the same
// absence prints the same way everywhere: true, the number 1 and the text "1" mean excused;
// anything else (false, 0, "0", "true", a missing key) means unexcused.
bool absentaMotivata(const QJsonValue &motivat);

// Day text "yyyy-MM-dd" shown as "dd.MM.yyyy" by splitting at "-" (parts are not padded);
// any other text is returned unchanged.
QString dataAfisata(const QString &data);
