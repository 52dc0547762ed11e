/*
 * Calls each status rule directly as a predicate, with no client or server involved. A row lists
 * statuses the rule has to accept and statuses it has to refuse, chosen mostly around its limits.
 */
#include "platform/net/http_types.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(net::StatusRule)

// Which statuses each request rule lets through; 0 stands for a reply without a status.
class TestHttpStatusRules : public QObject
{
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<net::StatusRule>("regula");
        QTest::addColumn<QList<int>>("primite");
        QTest::addColumn<QList<int>>("refuzate");
        // Both edges are covered: 199 and 300 are refused, 200 and 299 accepted.
        QTest::newRow("success") << net::status::success() << QList<int>{200, 204, 299}
                                 << QList<int>{0, 199, 300, 404, 500};
        // 0 is refused although it is below 500: a reply without a status does not pass.
        QTest::newRow("below 500") << net::status::below(500) << QList<int>{100, 200, 404, 499}
                                   << QList<int>{0, 500, 502};
        QTest::newRow("all but 401") << net::status::allBut(401) << QList<int>{200, 204, 400, 403, 500, 599}
                                     << QList<int>{0, 401};
        // The one rule here that accepts 0. Its refused list is empty, so the second loop does
        // nothing.
        QTest::newRow("any") << net::status::any() << QList<int>{0, 200, 401, 500} << QList<int>{};
    }
    void rules()
    {
        QFETCH(net::StatusRule, regula);
        QFETCH(QList<int>, primite);
        QFETCH(QList<int>, refuzate);
        // The status is passed as the failure message, since one row checks several.
        for (int status : primite)
            QVERIFY2(regula(status), qPrintable(QString::number(status)));
        for (int status : refuzate)
            QVERIFY2(!regula(status), qPrintable(QString::number(status)));
    }
};

QTEST_GUILESS_MAIN(TestHttpStatusRules)
#include "tst_http_status_rules.moc"
