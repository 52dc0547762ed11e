#pragma once

#include <QString>

class QJsonValue;

// The reading of an absence's "motivat" flag shared by the record books, the school-record
// statement and the form tutor's record-book tab (carnet_elev::motivata), so that the same
// absence reads the same way: true and the number 1 mean excused; anything else (false, 0,
// the text "1", a missing key) unexcused. The progress sheet's reply excuses the number 1 alone.
bool absentaMotivata(const QJsonValue &motivat);

// Day text "yyyy-MM-dd" shown as "dd.MM.yyyy" by splitting at "-" (parts are not padded);
// any other text is returned unchanged.
QString dataAfisata(const QString &data);
