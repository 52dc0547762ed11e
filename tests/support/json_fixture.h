#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace test_fixture {

// An object written as JSON text in a test.
inline QJsonObject obj(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

} // namespace test_fixture
