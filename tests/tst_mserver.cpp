// Every call the client makes, against the real reference server with its demo data: the answers
// have the documented shape and the queries select what they name.

#include "access/Wire.h"
#include "shared/Text.h"
#include "support/RawPeer.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QtTest>

using testsupport::errorNumberOf;
using testsupport::horolog;
using testsupport::queryRows;
using testsupport::RawPeer;
using testsupport::xecute;

namespace {

// Answers of routines are split on this character with empty parts skipped.
const QChar Record(0xFF); // record separator of routine answers (character 255)

// Numeric value of a journal field; empty fields have none.
std::optional<double> number(const QString &field)
{
    if (field.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// What each special search of the journal must select, judged on the row's own fields.
bool matchesSpecial(int special, const QStringList &f)
{
    // Fields 4 to 8 of a journal row; an absent or non-numeric value makes every special search
    // reject the row.
    const auto menge = number(f[4]), wert = number(f[5]), dest = number(f[6]),
               destNeu = number(f[7]), lagMenge = number(f[8]);
    switch (special) {
    case 1:
        return menge && *menge == 0 && wert && *wert != 0;
    case 2:
        return lagMenge && *lagMenge < 0;
    case 3: {
        if (!dest || !destNeu)
            return false;
        // In ten-thousandths, so that a difference of exactly 10 % is not taken for more.
        const qint64 before = qRound64(*dest * 10000), diff = std::abs(qRound64(*destNeu * 10000) - before);
        // Either more than 10 in absolute terms or more than a tenth of the old value.
        return diff > 10 * 10000 || diff * 10 > std::abs(before);
    }
    // Index 0 and the -1 of a typed text select every row.
    default:
        return true;
    }
}

// A raw session that reads every answer frame by frame.
struct Conversation {
    // Speaks the wire protocol directly, so batch markers and counts are visible that the client
    // library hides.
    RawPeer peer;

    // The fields of the OK answer to one request, after "OK"; empty for any other answer.
    QList<QByteArray> ok(const QList<QByteArray> &request)
    {
        peer.send(server::wire::frame(request));
        const auto answer = peer.answer();
        // value(0) gives an empty array on an empty answer, so a missing or non-OK answer yields
        // an empty list without throwing.
        return answer && answer->value(0) == "OK" ? answer->mid(1) : QList<QByteArray>{};
    }
    // The error number of the ER answer to one request; 0 for any other answer.
    int error(const QList<QByteArray> &request)
    {
        peer.send(server::wire::frame(request));
        const auto answer = peer.answer();
        return answer && answer->value(0) == "ER" ? answer->value(1).toInt() : 0;
    }
    // The values of result set `id` up to its end, streamed (RSS) or fetched batch by batch (RSF),
    // every batch checked against the protocol: M with its row count (at least one), E with the
    // total, which counts the `before` rows handed out earlier too. Nothing on any deviation;
    // `batches` receives the number of batches.
    std::optional<QList<QByteArray>> values(const QByteArray &op, const QByteArray &id, int columns,
                                            int *batches = nullptr, qsizetype before = 0)
    {
        // Collects the values of every batch in order; rows never span batches, because each batch
        // is checked to be whole rows.
        QList<QByteArray> values;
        peer.send(server::wire::frame({op, id}));
        // n counts batches; a stream needs one request, fetching one per batch.
        for (int n = 1;; ++n) {
            const auto answer = peer.answer();
            // Each answer must be OK, a kind and a count, then whole rows; anything else ends with
            // nothing.
            if (!answer || answer->size() < 3 || answer->at(0) != "OK" || (answer->size() - 3) % columns != 0)
                return std::nullopt;
            const qsizetype rows = (answer->size() - 3) / columns;
            values += answer->mid(3);
            if (answer->at(1) == "E") {
                if (batches)
                    *batches = n;
                // Worked: after one RSF batch of 4 rows, before is 4; if this stream then yields
                // 10 single values, E must say 14.
                if (answer->at(2).toLongLong() != before + values.size() / columns)
                    return std::nullopt;
                return values;
            }
            // A middle batch must be marked M, state its own row count and hold at least one row.
            if (answer->at(1) != "M" || answer->at(2).toLongLong() != rows || rows == 0)
                return std::nullopt;
            // RSF needs a new request for each batch; RSS keeps sending after the first one.
            if (op == "RSF")
                peer.send(server::wire::frame({op, id}));
        }
    }
};

} // namespace

// Most tests share one session prepared in initTestCase; tests that need separate jobs or change
// data open their own through connect.
class TstMserver : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    std::unique_ptr<server::TcpFactory> m_session;

    // A fresh session to the reference server each call; it closes when the returned pointer goes.
    std::unique_ptr<server::TcpFactory> connect() { return testsupport::connectedSession(m_server.connString()); }
    // Runs a line on the shared session and gives back what it wrote.
    QString line(const QString &l) { return xecute(*m_session, l); }
    QList<QStringList> journal(const QString &firma, const QString &fil, const QDate &date,
                               const QString &article, const QString &daysBack, int special);
    // Counts the stored receipts directly in the globals, as the expected size of a journal.
    int countReceipts(int firma, int fil, int fromDay, int toDay, const QString &article = {});

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sessionsAreSeparateJobs();
    void unknownNamespaceIsRefused();
    void sessionVariablesLiveFromLineToLine();
    void xecuteAnswersEveryByte();
    void businessYearLine();
    void sevenBitConversionRoutine();
    void personRecords();
    void missingStoredObjectIsAnError();
    void userViaPassword_data();
    void userViaPassword();
    void serverListEntries();
    void serverEntrySavedPersistsAcrossReconnect();
    void collectiveAccountsAndCustomerGroups();
    void supplierSearch();
    void customerSearch();
    void locations();
    void groupRoutines();
    void articleSearchPortions();
    void articleSearchCursorBelongsToItsSession();
    void journalShape();
    void journalDateRange();
    void journalSpecialSearches_data();
    void journalSpecialSearches();
    void journalArticleFilterIgnoresDaysBack();
    void journalRejectsBadDate();
    void journalRowForm_data();
    void journalRowForm();
    void journalSelectionIsFixedWhenMade_data();
    void journalSelectionIsFixedWhenMade();
    void journalSelectionsBelongToTheirSession();
    void resultSetStreamedOrFetched();
};

void TstMserver::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_session = connect();
    QVERIFY(m_session->isConnected());
    // Company, branch and person that journal and search routines read from the session; ^%XTT
    // sets more session variables, among them %.
    line(QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"ADM\""));
    line(QStringLiteral("D ^%XTT"));
}

void TstMserver::cleanupTestCase()
{
    m_session.reset();
    m_server.stop();
}

void TstMserver::sessionsAreSeparateJobs()
{
    auto other = connect();
    // Every session has a job number, and two sessions never share one.
    QVERIFY(!m_session->jobNumber().isEmpty());
    QVERIFY(m_session->jobNumber() != other->jobNumber());
    QCOMPARE(line(QStringLiteral("W $J")), m_session->jobNumber());
    QCOMPARE(xecute(*other, QStringLiteral("W $J")), other->jobNumber());
}

void TstMserver::unknownNamespaceIsRefused()
{
    server::TcpFactory factory;
    QString cs = m_server.connString();
    // Only the namespace in the connection string is changed; the refusal leaves the factory
    // disconnected.
    cs.replace(QStringLiteral(":VELTAR"), QStringLiteral(":NIRGENDS"));
    QVERIFY(!factory.connect(cs));
    QVERIFY(!factory.isConnected());
}

void TstMserver::sessionVariablesLiveFromLineToLine()
{
    auto s = connect();
    xecute(*s, QStringLiteral("S FIRMA=2,FIL=0,PERSONAL=\"KLE\""));
    xecute(*s, QStringLiteral("d ^%XTT"));
    // After ^%XTT, % holds the backquote, the separator other lines pass as % to $P.
    QCOMPARE(xecute(*s, QStringLiteral("W FIRMA,\"/\",FIL,\"/\",PERSONAL,\"/\",%")), QStringLiteral("2/0/KLE/`"));
    // A line that kills every local variable leaves the server able to serve the next request.
    QCOMPARE(xecute(*s, QStringLiteral("K  W $D(FIRMA)")), QStringLiteral("0"));
    // Set and written in one line, then still there in the next: the line's locals live on with
    // the session.
    QCOMPARE(xecute(*s, QStringLiteral("S P0=7 W P0")), QStringLiteral("7"));
    QCOMPARE(xecute(*s, QStringLiteral("W P0")), QStringLiteral("7"));
    // Another session does not see these variables.
    QCOMPARE(xecute(*connect(), QStringLiteral("W $D(P0)")), QStringLiteral("0"));
    // The session's location is kept under its own job number.
    xecute(*s, QStringLiteral("S ^STAND($J)=\"02\""));
    QCOMPARE(line(QStringLiteral("W ^STAND(") + s->jobNumber() + ")"), QStringLiteral("02"));
}

void TstMserver::xecuteAnswersEveryByte()
{
    QString expected;
    for (int b : {0, 1, 10, 13, 34, 96, 124, 128, 159, 200, 245, 255})
        expected += QString::fromLatin1(QByteArray(1, char(b)));
    // Bytes above 127 come back as the Windows code page's characters, so 128 is the euro sign and
    // 159 is Ÿ.
    expected.replace(QChar(0x80), QChar(0x20AC)); // the euro sign of the Windows code page
    expected.replace(QChar(0x9F), QChar(0x0178));
    QCOMPARE(line(QStringLiteral("W $C(0,1,10,13,34,96,124,128,159,200,245,255)")), expected);
    // Each ! writes a line feed.
    QCOMPARE(line(QStringLiteral("W !,\"a\",!")), QStringLiteral("\na\n"));
    QCOMPARE(line(QStringLiteral("S X=1")), QString());
    // Worked: 20000 loops of 10 digits give 200000 characters, far beyond one small answer.
    const QString longText = line(QStringLiteral("F I=1:1:20000 W \"0123456789\""));
    QCOMPARE(longText.size(), 200000);
    QVERIFY(longText.startsWith(QStringLiteral("01234567890123")));
    // Texts go to the server in the Windows code page as well.
    QCOMPARE(line(QStringLiteral("W $L(\"Äß€\"),\"/\",$A(\"€\")")), QStringLiteral("3/128"));
}

void TstMserver::businessYearLine()
{
    // The second backquote piece of ^FA(0) is compared with the current calendar year.
    const QString wj = line(QStringLiteral("S P0=$P(^FA(0),\"`\",2) W P0"));
    QCOMPARE(wj, QString::number(QDate::currentDate().year()));
}

void TstMserver::sevenBitConversionRoutine()
{
    // The 7-bit letters become the code page's umlauts, ß and §, character 245 among them.
    QCOMPARE(line(QStringLiteral("W $$ASCIANSI^%UML(\"[pfel Stra~e \\l M}ller {|] \"_$C(245))")),
             QStringLiteral("Äpfel Straße Öl Müller äöÜ §"));
    // The supplier-name line writes only on a server whose version text names MSM: not here.
    QCOMPARE(line(QStringLiteral("S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",$O(^B(FIRMA,\"L\",\"\")),1)),%,2)) "
                                 "W:$F($ZV,\"MSM\") P0")),
             QString());
    // The name the line above would write does exist; only the version check keeps it silent.
    QVERIFY(!line(QStringLiteral("W $P($G(^B(FIRMA,\"L\",$O(^B(FIRMA,\"L\",\"\")),1)),%,2)")).isEmpty());
}

void TstMserver::personRecords()
{
    // The key is company and person code joined by "||"; the code itself is given in its 7-bit
    // form.
    auto person = m_session->openObject(QStringLiteral("VT.ParPersEdv"), QStringLiteral("1||M]L"));
    QCOMPARE(person->property(QStringLiteral("Passwort")), QStringLiteral("kasse1"));
    QCOMPARE(person->property(QStringLiteral("AKTIV")), QStringLiteral("J"));
    QCOMPARE(person->property(QStringLiteral("FAJN")), QStringLiteral("N"));
    const QString name = person->property(QStringLiteral("PNAME"));
    QVERIFY(name.contains(QLatin1Char('}')));
    // The stored name keeps its 7-bit form; PNAMELogicalToODBC returns it in display form with the
    // ü.
    const QString shown = person->call(QStringLiteral("PNAMELogicalToODBC"), {name});
    QVERIFY2(shown.contains(QStringLiteral("ü")) && !shown.contains(QLatin1Char('}')), qPrintable(shown));
    const QString pnr = person->property(QStringLiteral("PNR"));
    const QString abtnr = person->property(QStringLiteral("ABTNR"));
    // Reading a property without an error is all that is checked for these two.
    for (const char *p : {"DW", "BERGRP"})
        person->property(QString::fromLatin1(p)); // must exist
    person->call(QStringLiteral("sys_close"));

    // The department record is opened by the number found in the person's record.
    auto abt = m_session->openObject(QStringLiteral("VT.ParPersAbt"), QStringLiteral("1||") + abtnr);
    QCOMPARE(abt->property(QStringLiteral("ABTNR")), abtnr);
    QVERIFY(!abt->call(QStringLiteral("ABTBEZlogicaltoodbc"), {abt->property(QStringLiteral("abtbez"))}).isEmpty());
    abt->property(QStringLiteral("HAbtNr"));
    abt->call(QStringLiteral("sys_close"));

    auto basis = m_session->openObject(QStringLiteral("VT.PersBasis"), QStringLiteral("1||") + pnr);
    QVERIFY(basis->call(QStringLiteral("EMailLogicalToODBC"), {basis->property(QStringLiteral("EMail"))})
                .contains(QLatin1Char('@')));
    basis->property(QStringLiteral("Fax"));
    basis->call(QStringLiteral("sys_close"));
}

void TstMserver::missingStoredObjectIsAnError()
{
    // Opening a key with no record raises server error 6 and leaves the session connected.
    QCOMPARE(errorNumberOf([&] { m_session->openObject(QStringLiteral("VT.ParPersEdv"), QStringLiteral("1||XYZ")); }), 6);
    QVERIFY(m_session->isConnected());
}

void TstMserver::userViaPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("active administrator") << "geheim" << "1" << QStringList{"ADM"};
    QTest::newRow("code in 7-bit form") << "kasse1" << "1" << QStringList{"M]L"};
    // The match is case-sensitive, so the upper-case password finds nobody.
    QTest::newRow("case matters") << "GEHEIM" << "1" << QStringList{};
    QTest::newRow("same password, other company") << "geheim" << "2" << QStringList{"ADM"};
    QTest::newRow("password of another company") << "kasse1" << "2" << QStringList{};
    // Inactive persons are found too, so checking AKTIV is up to the caller.
    QTest::newRow("inactive person is still found") << "alt99" << "1" << QStringList{"OTT"};
    QTest::newRow("empty password") << "" << "1" << QStringList{};
}

void TstMserver::userViaPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, firma);
    QFETCH(QStringList, codes);
    QStringList found;
    // The third argument stays empty in every row; one column, the person code, is read.
    for (const auto &row : queryRows(*m_session, "VT.ParPersEdv", "UserViaPasswort", {password, firma, ""}, 1))
        found << row[0];
    QCOMPARE(found, codes);
}

void TstMserver::serverListEntries()
{
    // Entries of type "0" only, as number and name.
    const auto rows = queryRows(*m_session, "VT.KassaSW", "ConnStrg", {"0", ""}, 2);
    QStringList numbers;
    for (const auto &r : rows)
        numbers << r[0];
    QCOMPARE(numbers, (QStringList{"0", "1", "2"})); // entry 9 is of another type
    QCOMPARE(rows[0][1], QStringLiteral("Zentrale"));
    QCOMPARE(rows[2][1], QStringLiteral("Getränke KG")); // names in display form

    // Opens the entry by its sys_ID alone, without a company part.
    auto entry = m_session->openObject(QStringLiteral("VT.KassaSW"), QStringLiteral("1"));
    QCOMPARE(entry->property(QStringLiteral("sys_ID")), QStringLiteral("1"));
    QCOMPARE(entry->property(QStringLiteral("Firma")), QStringLiteral("1"));
    QCOMPARE(entry->property(QStringLiteral("FIL")), QStringLiteral("1"));
    QCOMPARE(entry->property(QStringLiteral("ip")), QStringLiteral("127.0.0.1"));
    QCOMPARE(entry->property(QStringLiteral("PORT")), QString::number(m_server.port()));
    QCOMPARE(entry->property(QStringLiteral("NAMESPACE")), QStringLiteral("VELTAR"));
    entry->call(QStringLiteral("sys_close"));
}

void TstMserver::serverEntrySavedPersistsAcrossReconnect()
{
    {
        auto s = connect();
        auto entry = s->openObject(QStringLiteral("VT.KassaSW"), QStringLiteral("2"));
        entry->setProperty(QStringLiteral("ip"), QStringLiteral("10.1.2.3"));
        // The namespace is stored in its 7-bit form as given.
        entry->setProperty(QStringLiteral("NAMESPACE"), QStringLiteral("GETR[NKE"));
        entry->setProperty(QStringLiteral("Type"), QStringLiteral("0"));
        entry->call(QStringLiteral("sys_save"));
        entry->call(QStringLiteral("sys_close"));
        // Changed but not saved: stays on the client's object only.
        auto unsaved = s->openObject(QStringLiteral("VT.KassaSW"), QStringLiteral("0"));
        unsaved->setProperty(QStringLiteral("ip"), QStringLiteral("10.9.9.9"));
        unsaved->call(QStringLiteral("sys_close"));
        s->disconnect();
    }
    auto s = connect();
    auto entry = s->openObject(QStringLiteral("VT.KassaSW"), QStringLiteral("2"));
    QCOMPARE(entry->property(QStringLiteral("ip")), QStringLiteral("10.1.2.3"));
    QCOMPARE(entry->property(QStringLiteral("NAMESPACE")), QStringLiteral("GETR[NKE"));
    // Only the saved fields change; the entry's company stays 2.
    QCOMPARE(entry->property(QStringLiteral("Firma")), QStringLiteral("2"));
    // Entry 0 still has its old address after the reconnect, so the unsaved change was dropped.
    QCOMPARE(s->openObject(QStringLiteral("VT.KassaSW"), QStringLiteral("0"))->property(QStringLiteral("ip")),
             QStringLiteral("127.0.0.1"));
}

void TstMserver::collectiveAccountsAndCustomerGroups()
{
    const auto accounts = queryRows(*m_session, "VT.KontoSammelKontoKreis", "SaKontoBez", {"1", "L", "", ""}, 2);
    QStringList codes;
    for (const auto &r : accounts)
        codes << r[0];
    QCOMPARE(codes, (QStringList{"12", "13", "14"}));
    QVERIFY(!accounts[0][1].isEmpty());

    QStringList active, all;
    // "J" as third argument gives active groups only; empty gives all, which must be more.
    for (const auto &r : queryRows(*m_session, "VT.ParKundenGruppen", "Gruppen", {"1", "", "J"}, 2))
        active << r[0];
    for (const auto &r : queryRows(*m_session, "VT.ParKundenGruppen", "Gruppen", {"1", "", ""}, 2))
        all << r[0];
    for (const char *g : {"GH", "EH", "GA", "P"})
        QVERIFY2(active.contains(QLatin1String(g)), g);
    QVERIFY(all.size() > active.size());
}

void TstMserver::supplierSearch()
{
    // Suppliers whose short name, the second column, contains "E"; the data has more than 500.
    const auto all = queryRows(*m_session, "VT.Windows", "KkrSuche", {"1", "L", "E", ""}, 5);
    QVERIFY2(all.size() > 500, qPrintable(QString::number(all.size())));
    for (const auto &r : all) {
        QVERIFY(r[1].contains(QLatin1Char('E')));
        QVERIFY(!r[0].isEmpty());
    }
    // The account code comes with the blank in front of the list's bar: the server trims it.
    const auto inAccount = queryRows(*m_session, "VT.Windows", "KkrSuche", {"1", "L", "E", "13 "}, 5);
    QVERIFY(!inAccount.isEmpty() && inAccount.size() < all.size());
    for (const auto &r : inAccount)
        QCOMPARE(line("W $P(^B(1,\"L\"," + r[0] + ",1),\"`\",6)"), QStringLiteral("13"));
    // Ordered by short name.
    for (int i = 1; i < all.size(); ++i)
        QVERIFY(all[i - 1][1] <= all[i][1]);
    // A text no short name contains gives no rows at all.
    QVERIFY(queryRows(*m_session, "VT.Windows", "KkrSuche", {"1", "L", "QQQXYZ", ""}, 5).isEmpty());
}

void TstMserver::customerSearch()
{
    const auto all = queryRows(*m_session, "VT.Windows", "KkrSuche", {"1", "K", "", "", ""}, 5);
    QVERIFY(all.size() >= 24);
    // The fourth argument filters by customer group, checked against the sixth piece of each hit's
    // record.
    const auto group = queryRows(*m_session, "VT.Windows", "KkrSuche", {"1", "K", "", "GH", ""}, 5);
    QVERIFY(!group.isEmpty() && group.size() < all.size());
    for (const auto &r : group)
        QCOMPARE(line("W $P(^B(1,\"K\"," + r[0] + ",1),\"`\",6)"), QStringLiteral("GH"));
    // The fifth argument filters by postcode prefix, which the fourth column shows.
    const auto postcode = queryRows(*m_session, "VT.Windows", "KkrSuche", {"1", "K", "", "", "80"}, 5);
    QVERIFY(!postcode.isEmpty() && postcode.size() < all.size());
    for (const auto &r : postcode)
        QVERIFY(r[3].startsWith(QStringLiteral("80")));
}

void TstMserver::locations()
{
    auto menu = m_session->newObject(QStringLiteral("GUIVELTAR.Menue"));
    // Locations come as one text, entries separated by backquotes, each a two-digit number, a
    // blank and a name.
    const QStringList entries = menu->call(QStringLiteral("getStandorte"), {"1"}).split(QLatin1Char('`'));
    QVERIFY(entries.size() >= 3);
    QVERIFY(entries[0].startsWith(QStringLiteral("01 ")));
    QVERIFY(entries.contains(QStringLiteral("03 Büro"))); // names in display form
    QCOMPARE(menu->call(QStringLiteral("getDeviceStandort"), {"KASSE1"}), QStringLiteral("01"));
    QCOMPARE(menu->call(QStringLiteral("getDeviceStandort"), {"lager-pc"}), QStringLiteral("02"));
    // An unknown device gives an empty location instead of an error.
    QCOMPARE(menu->call(QStringLiteral("getDeviceStandort"), {"UNBEKANNT"}), QString());
    menu->call(QStringLiteral("sys_close"));
}

void TstMserver::groupRoutines()
{
    // Main groups, each "code`name" with exactly one backquote.
    const QStringList groups = line(QStringLiteral("d HGRP^VTCLSU")).split(Record, Qt::SkipEmptyParts);
    QVERIFY(groups.size() >= 5);
    for (const auto &g : groups)
        QCOMPARE(g.count(QLatin1Char('`')), 1);
    QVERIFY(line(QStringLiteral("d ABTNR^VTCLSU")).split(Record, Qt::SkipEmptyParts).size() >= 3);

    int withSubgroups = 0, without = 0;
    for (const auto &g : groups) {
        const QString code = g.section(QLatin1Char('`'), 0, 0);
        // Main groups may have subgroups or not; the data holds both kinds.
        const QString sub = line("d UGRP^VTCLSU(" + code + ")");
        (sub.isEmpty() ? without : withSubgroups)++;
    }
    QVERIFY(withSubgroups > 0);
    QVERIFY(without > 0);
}

void TstMserver::articleSearchPortions()
{
    // GETARF starts a search and hands out its first portion; GETARN the next ones.
    const QString first = line(QStringLiteral("D GETARF^VTCLSU(\"AEPFEL\",\"\",\"\",\"\",\"\",\"\",\"\")"));
    const QStringList hits = first.split(Record, Qt::SkipEmptyParts);
    QCOMPARE(hits.size(), 3);
    for (const auto &h : hits) {
        QCOMPARE(h.count(QLatin1Char('`')), 2);
        QVERIFY2(h.section(QLatin1Char('`'), 1, 1).startsWith(QStringLiteral("Äpfel")), qPrintable(h));
    }
    // The three apple hits all came at once, so nothing is left to continue with.
    QCOMPARE(line(QStringLiteral("D GETARN^VTCLSU")), QString());

    // An unfiltered search is handed out four at a time, each hit once, until the end.
    QStringList all = line(QStringLiteral("D GETARF^VTCLSU(\"\",\"\",\"\",\"\",\"\",\"\",\"\")")).split(Record, Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 4);
    for (;;) {
        const QStringList portion = line(QStringLiteral("D GETARN^VTCLSU")).split(Record, Qt::SkipEmptyParts);
        QVERIFY(portion.size() <= 4);
        all += portion;
        if (portion.size() < 4)
            break;
    }
    QSet<QString> numbers;
    QString previousKey;
    for (const auto &h : all) {
        numbers.insert(h.section(QLatin1Char('`'), 0, 0));
        // Ordered as the clerk searches: by the search key, so Äpfel stands among the A.
        const QString key = cacheapi::umwandeln(h.section(QLatin1Char('`'), 1, 1), QStringLiteral("VELTARSUCHE"), true);
        QVERIFY2(previousKey <= key, qPrintable(previousKey + " > " + key));
        previousKey = key;
    }
    QCOMPARE(numbers.size(), all.size());
    // Counts the articles of the company directly, so every article must have come once.
    line(QStringLiteral("S %N=0,%A=\"\" F  S %A=$O(^AR(FIRMA,%A)) Q:%A=\"\"  S %N=%N+1"));
    QCOMPARE(QString::number(all.size()), line(QStringLiteral("W %N")));

    // Filters narrow the search: only active articles of one main group.
    const QString hgrp = line(QStringLiteral("d HGRP^VTCLSU")).section(Record, 0, 0).section(QLatin1Char('`'), 0, 0);
    // The second argument is the main group, the sixth "J" for active articles only.
    line("D GETARF^VTCLSU(\"\",\"" + hgrp + "\",\"\",\"\",\"\",\"J\",\"\")");
    const QString artnr = line(QStringLiteral("D GETARN^VTCLSU")).section(QLatin1Char('`'), 0, 0);
    // A main group without active articles gives no hit and nothing to check.
    if (!artnr.isEmpty()) {
        QCOMPARE(line("W $P(^AR(FIRMA,\"" + artnr + "\"),\"`\",2)"), hgrp);
        QCOMPARE(line("W $P(^AR(FIRMA,\"" + artnr + "\"),\"`\",6)"), QStringLiteral("J"));
    }
}

void TstMserver::articleSearchCursorBelongsToItsSession()
{
    auto a = connect(), b = connect();
    for (auto *s : {a.get(), b.get()})
        xecute(*s, QStringLiteral("S FIRMA=1,FIL=0 D ^%XTT"));
    const QString firstA = xecute(*a, QStringLiteral("D GETARF^VTCLSU(\"\",\"\",\"\",\"\",\"\",\"\",\"\")"));
    // A session that has started no search gets an empty answer, not the other session's
    // continuation.
    QCOMPARE(xecute(*b, QStringLiteral("D GETARN^VTCLSU")), QString()); // b has started no search
    const QString firstB = xecute(*b, QStringLiteral("D GETARF^VTCLSU(\"AEPFEL\",\"\",\"\",\"\",\"\",\"\",\"\")"));
    QVERIFY(firstA != firstB);
    // a continues its own search, untouched by b's.
    const QString nextA = xecute(*a, QStringLiteral("D GETARN^VTCLSU"));
    QCOMPARE(nextA.split(Record, Qt::SkipEmptyParts).size(), 4);
    // a's continuation starts after its own first portion.
    QVERIFY(!firstA.contains(nextA.section(Record, 0, 0)));
    // If a's next hit is an apple, it must not be one of b's apple hits.
    QVERIFY(!nextA.contains(QStringLiteral("Äpfel")) || !firstB.contains(nextA.section(Record, 0, 0)));
}

QList<QStringList> TstMserver::journal(const QString &firma, const QString &fil, const QDate &date,
                                       const QString &article, const QString &daysBack, int special)
{
    auto wz = m_session->newObject(QStringLiteral("VT.WazugJour"));
    // getliste returns a handle; XW's Liste query turns it into the rows, each one column split at
    // the bars.
    const QString handle = wz->call(QStringLiteral("getliste"),
                                    {firma, fil, date.toString(QStringLiteral("dd.MM.yyyy")), article,
                                     daysBack, QString::number(special)});
    QList<QStringList> rows;
    for (const auto &r : queryRows(*m_session, "VT.XW", "Liste", {handle}, 1))
        rows << r[0].split(QLatin1Char('|'));
    return rows;
}

// Counts the stored receipts of a day range (or of one article up to toDay) with M lines.
int TstMserver::countReceipts(int firma, int fil, int fromDay, int toDay, const QString &article)
{
    // Worked: company 1, branch 0 without an article gives "^WZ(1,0,%D)" and for the sequences
    // "^WZ(1,0,%D,%S)"; with an article the day level sits under the article in ^WZA.
    const QString days = article.isEmpty()
        ? QStringLiteral("^WZ(%1,%2,%D)").arg(firma).arg(fil)
        : QStringLiteral("^WZA(%1,%2,\"%3\",%D)").arg(firma).arg(fil).arg(article);
    const QString seqs = days.chopped(1) + QStringLiteral(",%S)");
    // %D starts one day before fromDay, so $O returns the first day from fromDay on; the loop
    // stops past toDay and counts each sequence number of each day.
    line(QStringLiteral("S %N=0,%D=%1 F  S %D=$O(%2) Q:%D=\"\"!(%D>%3)  S %S=\"\" F  S %S=$O(%4) Q:%S=\"\"  S %N=%N+1")
             .arg(fromDay - 1).arg(days).arg(toDay).arg(seqs));
    return line(QStringLiteral("W %N")).toInt();
}

void TstMserver::journalShape()
{
    const QDate today = QDate::currentDate();
    const auto rows = journal("1", "0", today, "", "0", 0);
    QVERIFY(!rows.isEmpty());
    bool apples = false, broom = false, oil = false;
    for (const auto &f : rows) {
        // Every row has 17 fields, the date of the day in the first.
        QCOMPARE(f.size(), 17);
        QCOMPARE(f[0], today.toString(QStringLiteral("dd.MM.yyyy")));
        // Fields 4 to 9 are numbers or empty.
        for (int n : {4, 5, 6, 7, 8, 9})
            QVERIFY2(f[n].isEmpty() || number(f[n]), qPrintable(f[n]));
        // The server hands texts out in their 7-bit form; converting them is up to the client.
        apples |= f[3].startsWith(QStringLiteral("[pfel"));
        broom |= f[3].contains(QStringLiteral("Stra~e"));
        oil |= f[3].startsWith(QStringLiteral("\\l"));
    }
    QVERIFY(apples && broom && oil);
}

void TstMserver::journalDateRange()
{
    const QDate today = QDate::currentDate();
    const int h = horolog(today);
    // Worked: with 7 days back the rows are those of days h - 7 to h, the same range countReceipts
    // counts.
    for (int back : {0, 1, 7, 30}) {
        const auto rows = journal("1", "0", today, "", QString::number(back), 0);
        QCOMPARE(rows.size(), countReceipts(1, 0, h - back, h));
        for (const auto &f : rows) {
            const QDate d = QDate::fromString(f[0], QStringLiteral("dd.MM.yyyy"));
            QVERIFY(d <= today && d >= today.addDays(-back));
        }
    }
    // Other branch and company are kept apart; days back given as empty text count as none.
    QCOMPARE(journal("1", "1", today, "", "7", 0).size(), countReceipts(1, 1, h - 7, h));
    // Empty days back on a date three days ago gives only that day's receipts of company 2.
    QCOMPARE(journal("2", "0", today.addDays(-3), "", "", 0).size(), countReceipts(2, 0, h - 3, h - 3));
}

void TstMserver::journalSpecialSearches_data()
{
    QTest::addColumn<int>("special");
    QTest::newRow("quantity zero, value not zero") << 1;
    QTest::newRow("stock below zero") << 2;
    QTest::newRow("average cost moved") << 3;
}

void TstMserver::journalSpecialSearches()
{
    QFETCH(int, special);
    const QDate today = QDate::currentDate();
    const auto all = journal("1", "0", today, "", "7", 0);
    const auto selected = journal("1", "0", today, "", "7", special);
    QList<QStringList> expected;
    for (const auto &f : all)
        if (matchesSpecial(special, f))
            expected << f;
    QVERIFY(!selected.isEmpty());
    // The server's selection must equal the client-side filter of all rows, in the same order.
    QCOMPARE(selected, expected);
    // A special search typed by hand (-1) selects like none.
    if (special == 1)
        QCOMPARE(journal("1", "0", today, "", "7", -1), all);
}

void TstMserver::journalArticleFilterIgnoresDaysBack()
{
    const QDate today = QDate::currentDate();
    // The article number of the first row of today's journal.
    const QString article = journal("1", "0", today, "", "0", 0).first()[2];
    const auto rows = journal("1", "0", today, article, "1", 0);
    // With an article, days back are ignored and every receipt of it up to today counts.
    QCOMPARE(rows.size(), countReceipts(1, 0, 0, horolog(today), article));
    for (const auto &f : rows)
        QCOMPARE(f[2], article);
    // Empty days back give the same rows as 1.
    QCOMPARE(journal("1", "0", today, article, "", 0), rows);
}

void TstMserver::journalRejectsBadDate()
{
    auto wz = m_session->newObject(QStringLiteral("VT.WazugJour"));
    // An impossible date raises error 7; the session stays usable.
    QCOMPARE(errorNumberOf([&] { wz->call(QStringLiteral("getliste"), {"1", "0", "31.02.2026", "", "1", "0"}); }), 7);
    QVERIFY(m_session->isConnected());
}

void TstMserver::journalRowForm_data()
{
    // The record's pieces are separated by backquotes and become the row with the article's name
    // inserted after the article.
    QTest::addColumn<QString>("record");      // a receipt of article "X|1", "Y" or none
    QTest::addColumn<QStringList>("fields");  // fields 2 to 17 of its row (field 1 is the date)

    const QString oe = QStringLiteral("\u00f6");
    // The 7-bit bar in code, article and texts becomes the code page's ö, and no extra field is
    // split off.
    QTest::newRow("7-bit \u00f6 in texts stays in its field as the code-page \u00f6")
        << "WE`X|1`1`2`3`4`5`6`L|N`LS|1`4500001`2`1`ST`06:00 M|L"
        << QStringList{"WE", "X" + oe + "1", "M" + oe + "hren Bund", "1", "2", "3", "4", "5", "6",
                       "L" + oe + "N", "LS" + oe + "1", "4500001", "2", "1", "ST", "06:00 M" + oe + "L"};
    QTest::newRow("leading zero in the numbers only")
        << "KO`Y`.5`-.25`0`-1.5`-.05`12.5`.1`.LS`-.2``1`ST`"
        << QStringList{"KO", "Y", "", "0.5", "-0.25", "0", "-1.5", "-0.05", "12.5", ".1", ".LS", "-.2", "", "1", "ST", ""};
    // A record with two pieces still gives all sixteen fields, the rest empty.
    QTest::newRow("short record gives every field")
        << "KO`Y" << QStringList{"KO", "Y", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
    // Worked: of the seventeen pieces only fifteen reach the row, so it ends with 13 and 14 and 15
    // are dropped.
    QTest::newRow("fields behind STAND are not sent")
        << "UM``1`2`3`4`5`6`7`8`9`10`11`12`13`14`15"
        << QStringList{"UM", "", "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
}

// A receipt booked for company 8 as the record given, shown in the journal row by row.
void TstMserver::journalRowForm()
{
    QFETCH(QString, record);
    QFETCH(QStringList, fields);
    // Company 8 is emptied first so the booked receipt is the only one; +$H is today's day number.
    line("K ^WZ(8),^AR(8) S ^AR(8,\"X|1\")=\"M|hren Bund`1\",^WZ(8,1,+$H,1)=\"" + record + "\"");
    const QDate today = QDate::currentDate();
    const auto rows = journal("8", "1", today, "", "0", 0);
    // Removed again before the checks, so a failing compare leaves no test data behind.
    line(QStringLiteral("K ^WZ(8),^AR(8)"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0), today.toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(rows[0].mid(1), fields);
}

void TstMserver::journalSelectionIsFixedWhenMade_data()
{
    QTest::addColumn<QString>("article");
    QTest::newRow("days") << "";
    QTest::newRow("article") << "Y";
}

// Receipts of company 8 booked after getliste, one more today and the first of a selected day that
// had none, do not join the selection's rows; a new getliste has them.
void TstMserver::journalSelectionIsFixedWhenMade()
{
    QFETCH(QString, article);
    // Books sequence 1 today and two days ago, for the day list and the article index alike.
    line(QStringLiteral("K ^WZ(8),^WZA(8) S %D=+$H F %E=%D,%D-2 S ^WZ(8,1,%E,1)=\"WE`Y`1\",^WZA(8,1,\"Y\",%E,1)=\"\""));
    auto wz = m_session->newObject(QStringLiteral("VT.WazugJour"));
    const QStringList arguments{"8", "1", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), article, "3", "0"};
    const QString fixed = wz->call(QStringLiteral("getliste"), arguments);
    // Books sequence 2 today and yesterday, a day that had nothing before; 3 days back covers all
    // of them.
    line(QStringLiteral("F %E=%D,%D-1 S ^WZ(8,1,%E,2)=\"WE`Y`2\",^WZA(8,1,\"Y\",%E,2)=\"\""));
    const auto fixedRows = queryRows(*m_session, "VT.XW", "Liste", {fixed}, 1).size();
    const auto newRows = queryRows(*m_session, "VT.XW", "Liste", {wz->call(QStringLiteral("getliste"), arguments)}, 1).size();
    line(QStringLiteral("K ^WZ(8),^WZA(8)"));
    // The old handle still has its 2 rows; a new getliste sees all 4.
    QCOMPARE(fixedRows, 2);
    QCOMPARE(newRows, 4);
}

void TstMserver::journalSelectionsBelongToTheirSession()
{
    const QStringList arguments{"1", "0", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "", "1", "0"};
    auto wz = m_session->newObject(QStringLiteral("VT.WazugJour"));
    QStringList handles;
    for (int i = 0; i < 4; ++i)
        handles << wz->call(QStringLiteral("getliste"), arguments);
    // journal() makes a fifth selection, so the four handles above are the older ones.
    const auto rows = journal("1", "0", QDate::currentDate(), "", "1", 0).size();
    // The last three are kept (the journal above made one more), older ones are gone.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(errorNumberOf([&] { queryRows(*m_session, "VT.XW", "Liste", {handles[i]}, 1); }), 7);
    for (int i = 2; i < 4; ++i)
        QCOMPARE(queryRows(*m_session, "VT.XW", "Liste", {handles[i]}, 1).size(), rows);
    // Another session knows none of them.
    auto other = connect();
    // A handle of this session is unknown to any other, as is a made-up handle.
    QCOMPARE(errorNumberOf([&] { queryRows(*other, "VT.XW", "Liste", {handles[3]}, 1); }), 7);
    QCOMPARE(errorNumberOf([&] { queryRows(*m_session, "VT.XW", "Liste", {QStringLiteral("x1")}, 1); }), 7);
}

// A result set taken as a stream or batch by batch gives the same rows in the same batches'
// form; both go on where the other stopped and answer the total again at the end.
void TstMserver::resultSetStreamedOrFetched()
{
    // Connects at socket level to the server's port, with no client library in between.
    Conversation c{RawPeer(m_server.port())};
    c.peer.connect();
    // NEW answers the new object's id, CAL the journal handle, RSO a result-set id, and RSX
    // executes it with its arguments.
    const QByteArray journal = c.ok({"NEW", "VT.WazugJour"}).value(0);
    const QByteArray handle = c.ok({"CAL", journal, "getliste", "1", "0",
                                   QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1(), "", "30", "0"})
                                  .value(0);
    const QByteArray id = c.ok({"RSO", "VT.XW", "Liste"}).value(0);
    QCOMPARE(c.ok({"RSX", id, handle}), QList<QByteArray>{"1"});
    int batches = 0;
    const auto streamed = c.values("RSS", id, 1, &batches);
    QVERIFY(streamed);
    // Thirty days give enough rows for more than two batches.
    QVERIFY2(batches > 2, qPrintable(QString::number(batches)));
    // One column, so the number of values equals the number of rows, which the end answer repeats.
    const QList<QByteArray> end{"E", QByteArray::number(streamed->size())};
    QCOMPARE(c.ok({"RSS", id}), end);
    QCOMPARE(c.ok({"RSF", id}), end);

    // Executing again starts the set over, so RSF can read the same rows.
    c.ok({"RSX", id, handle});
    QCOMPARE(c.values("RSF", id, 1), streamed);
    c.ok({"RSX", id, handle});
    const QList<QByteArray> first = c.ok({"RSF", id});
    QCOMPARE(first.value(0), QByteArray("M"));
    // The M batch's count is handed in as before, so the stream's total must include it.
    const auto rest = c.values("RSS", id, 1, nullptr, first.value(1).toLongLong());
    QVERIFY(rest);
    QCOMPARE(first.mid(2) + *rest, *streamed);

    // A small query's rows stream the same way.
    const QByteArray servers = c.ok({"RSO", "VT.KassaSW", "ConnStrg"}).value(0);
    // Reading before RSX answers error 7; an unknown id answers 5.
    QCOMPARE(c.error({"RSS", servers}), 7); // not executed yet
    c.ok({"RSX", servers, "0", ""});
    const auto entries = c.values("RSS", servers, 2);
    QVERIFY(entries && entries->mid(0, 2) == (QList<QByteArray>{"0", "Zentrale"}));
    c.ok({"RSX", servers, "0", ""});
    QCOMPARE(c.values("RSF", servers, 2), entries);
    QCOMPARE(c.error({"RSS", "99"}), 5);
    // After the errors the session still answers a NEW with one id.
    QCOMPARE(c.ok({"NEW", "VT.Windows"}).size(), 1); // the session serves on
}

QTEST_GUILESS_MAIN(TstMserver)
#include "tst_mserver.moc"
