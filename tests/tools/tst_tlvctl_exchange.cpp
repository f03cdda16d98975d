#include "tests/tools/TlvctlRun.h"

#include <tlvlib/tlvlib.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <memory>

namespace {

const char HTML_START[] = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                          "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
const char HTML_END[] = "</DL><p>\n";

QByteArray htmlOf(const QList<QByteArray>& items)
{
    QByteArray html = HTML_START;
    for (const QByteArray& item : items)
        html += "    <DT>" + item + '\n';
    return html + HTML_END;
}

/// Titles and addresses of a list, as a person would write them down.
QStringList bookmarksIn(QString dir)
{
    int last = 0;
    auto* store = TVNC_BookmarksSetting::getInstance();
    store->loadBookmark(&dir, 999, last);
    QStringList lines;
    for (int i = 0; i < store->getBookmarkCnt(); ++i) {
        TVNS_Bookmark bookmark;
        store->getBookmark(i, &bookmark);
        lines.append(bookmark.title + '|' + bookmark.href);
    }
    return lines;
}

QList<QNetworkCookie> cookiesIn(QString dir)
{
    return TVNC_CookieSetting::getInstance()->loadCookieInfo(&dir, 20);
}

const char JAR_START[] = "# Netscape HTTP Cookie File\n\n";
const char JAR[] = "# Netscape HTTP Cookie File\n\n"
                   ".example.com\tTRUE\t/\tFALSE\t1924991999\tplain\tv1\n"
                   "#HttpOnly_www.example.com\tFALSE\t/app\tTRUE\t0\tsid\ta b=c\n"
                   "example.net\tFALSE\t/\tFALSE\t0\tempty\t\n";

} // namespace

/// Exports and imports.
class tst_tlvctl_exchange : public QObject
{
    Q_OBJECT

private slots:
    void init() { dir_ = std::make_unique<TempDir>(); }
    void cleanup() { dir_.reset(); }

    void bookmarksComeAndGoAsHtml();
    void bookmarksComeAndGoAsXbel();
    void picturesComeAndGo();
    void wildFilesAreRead_data();
    void wildFilesAreRead();
    void otherFilesAreRefused_data();
    void otherFilesAreRefused();
    void leftOutBookmarksAreTold();
    void fullListTakesNoMore();
    void importAddsInFrontAndNothingTwice();
    void dryRunWritesNothing();
    void manyBookmarksAreRead();
    void existingFilesAreKept();

    void cookiesComeAndGo();
    void cookiesComeAndGoInADocument();
    void cookiesThatAreThereStay();
    void linesThatAreNoCookiesAreTold();
    void jarIsForItsOwnerAlone();

    void visitsGoAsCsv();
    void visitsGoAsJson();

    void preferencesComeAndGo();
    void passwordGoesOnDemand();
    void wrongPreferencesChangeNothing_data();
    void wrongPreferencesChangeNothing();

    void reportEscapesAndHides();

private:
    QString path(const QString& name = QString()) const { return dir_->path() + name; }
    QString newDir(const QString& name) const
    {
        QDir().mkpath(path(name));
        return path(name) + '/';
    }
    Run import(const QByteArray& html, const QStringList& options = {});

    std::unique_ptr<TempDir> dir_;
};

Run tst_tlvctl_exchange::import(const QByteArray& html, const QStringList& options)
{
    writeFile(path("in.html"), html);
    return tlvctl(QStringList{"bookmarks", "import", path(), path("in.html")} + options);
}

// --- Bookmarks --------------------------------------------------------------------------------------------

void tst_tlvctl_exchange::bookmarksComeAndGoAsHtml()
{
    const QByteArray html =
        htmlOf({"<A HREF=\"http://a/?x=1&amp;y=2\">&lt;b&gt; &amp; \xC3\xA4</A>",
                "<A HREF=\"http://b/\"></A>", "<A HREF=\"http://a/\">twice</A>",
                "<A HREF=\"http://a/\">twice</A>", "<A HREF=\"http://c/\"> blanks  in </A>"});
    const Run run = import(html);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QByteArray("added    000  <b> & \xC3\xA4  http://a/?x=1&y=2\n"
                                 "added    001    http://b/\n"
                                 "added    002  twice  http://a/\n"
                                 "added    003  twice  http://a/\n"
                                 "added    004   blanks  in   http://c/\n"
                                 "added: 5, pictures: 0, there already: 0, left out: 0\n"));
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out.html")}).code, 0);
    QCOMPARE(readFile(path("out.html")), html);
}

void tst_tlvctl_exchange::bookmarksComeAndGoAsXbel()
{
    QCOMPARE(
        import(htmlOf({"<A HREF=\"http://a/?x&amp;y\">&lt;b&gt; \xC3\xA4</A>", "<A HREF=\"http://b/\"></A>"}))
            .code,
        0);
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out.xbel")}).out,
             QByteArray("exported: 2, pictures: 0\n"));
    QCOMPARE(
        readFile(path("out.xbel")),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange Language "
                   "1.0//EN//XML\" \"http://pyxml.sourceforge.net/topics/dtds/xbel-1.0.dtd\">\n"
                   "<xbel version=\"1.0\">\n    <title>Bookmarks</title>\n"
                   "    <bookmark href=\"http://a/?x&amp;y\">\n        <title>&lt;b&gt; \xC3\xA4</title>\n"
                   "    </bookmark>\n    <bookmark href=\"http://b/\">\n        <title></title>\n"
                   "    </bookmark>\n</xbel>\n"));
    const QString other = newDir("other");
    QCOMPARE(tlvctl({"bookmarks", "import", other, path("out.xbel")}).code, 0);
    QCOMPARE(bookmarksIn(other), bookmarksIn(path()));
    QCOMPARE(tlvctl({"bookmarks", "export", other, path("again.xbel")}).code, 0);
    QCOMPARE(readFile(path("again.xbel")), readFile(path("out.xbel")));
}

void tst_tlvctl_exchange::picturesComeAndGo()
{
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path("page.png")));
    QCOMPARE(tlvctl({"bookmarks", "add", path(), "http://a/", "--image", path("page.png")}).code, 0);
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out.html")}).out,
             QByteArray("exported: 1, pictures: 1\n"));
    QVERIFY(readFile(path("out.html")).contains(" ICON=\"data:image/png;base64,iVBORw0KGgo"));
    const QString other = newDir("other");
    const Run run = tlvctl({"bookmarks", "import", other, path("out.html")});
    QVERIFY(run.out.endsWith("added: 1, pictures: 1, there already: 0, left out: 0\n"));
    QCOMPARE(QImage(other + "thumbnail/000001.PNG"), QImage(path("thumbnail/000001.PNG")));
    QCOMPARE(tlvctl({"bookmarks", "export", other, path("again.html")}).code, 0);
    QCOMPARE(readFile(path("again.html")), readFile(path("out.html")));
}

/// In the byte order of old Windows.
QByteArray utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += static_cast<char>(c.cell());
        bytes += static_cast<char>(c.row());
    }
    return bytes;
}

void tst_tlvctl_exchange::wildFilesAreRead_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QStringList>("expected");

    const QStringList two{"A|http://a/", "B|http://b/"};
    QTest::newRow("nothing closed") << QByteArray("<DL><p><DT><A HREF=http://a/>A<DT><A HREF='http://b/'>B")
                                    << two;
    QTest::newRow("folders") << QByteArray(
                                    "<DL><p><DT><H3>F</H3><DL><p><DT><A HREF=\"http://a/\">A</A><DT><H3>G"
                                    "</H3><DL><p><DT><A HREF=\"http://b/\">B</A></DL><p></DL><p></DL>")
                             << two;
    QTest::newRow("Windows") << QByteArray("<DL><p>\r\n<DT><A HREF=\"http://a/\">\r\n  A\r\n</A>\r\n<DT><A "
                                           "HREF=\"http://b/\">B</A>\r\n</DL>\r\n")
                             << two;
    QTest::newRow("small letters")
        << QByteArray("<dl><dt><a href=\"http://a/\">A</a><dt><a href=\"http://b/\">B</a>") << two;
    QTest::newRow("entities") << QByteArray(
                                     "<DL><DT><A HREF=\"http://a/?x=1&y=2&amp;z\">&eacute;&#8364;&#x41;</A>")
                              << QStringList{utf8("\xC3\xA9\xE2\x82\xAC") + "A|http://a/?x=1&y=2&z"};
    QTest::newRow("Latin-1") << QByteArray("<DL><DT><A HREF=\"http://a/\">caf\xE9</A>")
                             << QStringList{utf8("caf\xC3\xA9|http://a/")};
    QTest::newRow("an old Windows's quotation marks")
        << QByteArray("<DL><DT><A HREF=\"http://a/\">\x93x\x94</A>")
        << QStringList{utf8("\xE2\x80\x9Cx\xE2\x80\x9D|http://a/")};
    QTest::newRow("an encoding that is named")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=KOI8-R\"><DL><DT><A "
                      "HREF=\"http://a/\">\xC1</A>")
        << QStringList{utf8("\xD0\xB0|http://a/")};
    QTest::newRow("an encoding of two bytes") << QByteArray("<META charset='Shift_JIS'><DL><DT><A HREF="
                                                            "\"http://a/\">\x93\xFA</A>")
                                              << QStringList{utf8("\xE6\x97\xA5|http://a/")};
    QTest::newRow("an encoding that nobody knows")
        << QByteArray("<META charset=../../x><DL><DT><A HREF=\"http://a/\">caf\xE9</A>")
        << QStringList{utf8("caf\xC3\xA9|http://a/")};
    QTest::newRow("UTF-8 that is none")
        << QByteArray("<META charset=utf-8><DL><DT><A HREF=\"http://a/\">caf\xE9</A>")
        << QStringList{utf8("caf\xEF\xBF\xBD|http://a/")};
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") +
                                   utf16(utf8("<DL><DT><A HREF=\"http://a/\">caf\xC3\xA9</A>"))
                            << QStringList{utf8("caf\xC3\xA9|http://a/")};
    QTest::newRow("half a character")
        << QByteArray("\xFF\xFE") + utf16(QString("<DL><DT><A HREF=\"http://a/\">A</A>")) + 'x'
        << QStringList{"A|http://a/"};
    QTest::newRow("UTF-8 that says nothing") << QByteArray("<DL><DT><A HREF=\"http://a/\">caf\xC3\xA9</A>")
                                             << QStringList{utf8("caf\xC3\xA9|http://a/")};
    QTest::newRow("byte order mark") << QByteArray(
                                            "\xEF\xBB\xBF<DL><DT><A HREF=\"http://a/\">caf\xC3\xA9</A>")
                                     << QStringList{utf8("caf\xC3\xA9|http://a/")};
    QTest::newRow("byte order marks within")
        << QByteArray("<DL><DT><A HREF=\" \xEF\xBB\xBF http://a/\">\n\xEF\xBB\xBF"
                      "A</A>"
                      "<DT><A HREF=\"http://b/\">B\xEF\xBB\xBF</A>")
        << two;
    QTest::newRow("an icon of megabytes")
        << "<DL><DT><A HREF=\"http://a/\" ICON=\"data:image/png;base64," + QByteArray(12000000, 'A') +
               "\">A</A><DT><A HREF=\"http://b/\">B</A>"
        << two;
    QTest::newRow("markup in a title") << QByteArray("<DL><DT><A HREF=\"http://a/\"><B>A</B></A><HR><DT><A "
                                                     "HREF=\"http://b/\">B</A><DD>About it")
                                       << two;
    QTest::newRow("a long title") << "<DL><DT><A HREF=\"http://a/\">" + QByteArray(99, 'x') + "\xC3\xA4y</A>"
                                  << QStringList{QString(99, 'x') + "|http://a/"};
    QTest::newRow("a thousand attributes")
        << "<DL><DT><A" + QByteArray(" b").repeated(999) + " HREF=\"http://a/\">A</A>"
        << QStringList{"A|http://a/"};
    QTest::newRow("nothing in it") << QByteArray("<DL></DL>") << QStringList();
}

void tst_tlvctl_exchange::wildFilesAreRead()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, expected);
    const Run run = import(html);
    QCOMPARE(run.code, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(bookmarksIn(path()), expected);
}

void tst_tlvctl_exchange::otherFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a page") << "a.html" << QByteArray("<p><a href=\"http://a/\">A</a>")
                            << "has no list of bookmarks";
    QTest::newRow("empty") << "a.html" << QByteArray() << "has no list of bookmarks";
    QTest::newRow("bytes") << "a.html" << QByteArray("\0\xFF\x89PNG\0", 7) << "has no list of bookmarks";
    QTest::newRow("attributes") << "a.html"
                                << "<DL><DT><A" + QByteArray(" b").repeated(1001) + ">"
                                << "more than 1000 attributes";
    QTest::newRow("depth") << "a.html" << QByteArray("<DL>").repeated(1002) << "more than 1000 deep";
    QTest::newRow("another document") << "a.xbel" << QByteArray("<bookmarks/>") << "its root is not \"xbel\"";
    QTest::newRow("damaged XBEL") << "a.xbel" << QByteArray("<xbel><bookmark></xbel>") << "damaged at line 1";
    QTest::newRow("entities of its own")
        << "a.xbel" << QByteArray("<!DOCTYPE xbel [<!ENTITY a \"b\">]><xbel>&a;</xbel>")
        << "damaged at line 1";
}

void tst_tlvctl_exchange::otherFilesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    writeFile(path(name), bytes);
    const Run run = tlvctl({"bookmarks", "import", path(), path(name)});
    QCOMPARE(run.code, 1);
    QVERIFY(complains(run, path(name), {"nothing was imported: it ", problem}));
    QVERIFY(!QFileInfo::exists(path("bookmark.xml")));
}

void tst_tlvctl_exchange::leftOutBookmarksAreTold()
{
    const QByteArray longest = "http://a/" + QByteArray(247, 'x');
    const Run run =
        import(htmlOf({"<A HREF=\"" + longest + "\">fits</A>", "<A HREF=\"" + longest + "x\">long</A>",
                       "<A HREF=\"\">none</A>", "<A HREF=\"http://b/&#8238;\">turned</A>"}));
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out,
             "added    000  fits  " + longest + "\nleft out  ---  long  " + longest +
                 "x (the address has 257 bytes of UTF-8, more than the 256 that the store hands out)\n"
                 "left out  ---  none   (the address is empty)\n"
                 "left out  ---  turned  http://b/\\u{202E} (the address has characters that are not safe to "
                 "show)\n"
                 "added: 1, pictures: 0, there already: 0, left out: 3\n");
}

void tst_tlvctl_exchange::fullListTakesNoMore()
{
    QList<QByteArray> items;
    for (int i = 0; i < 1001; ++i)
        items.append("<A HREF=\"http://" + QByteArray::number(i) + "/\">x</A>");
    QCOMPARE(import(htmlOf({"<A HREF=\"http://old/\">old</A>"})).code, 0);
    const Run run = import(htmlOf(items));
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.endsWith("left out, because there is no room below 999 bookmarks: the last 3\n"
                             "added: 998, pictures: 0, there already: 0, left out: 3\n"));
    const QStringList list = bookmarksIn(path());
    QCOMPARE(list.size(), 999);
    QCOMPARE(list.first(), QString("x|http://0/"));
    QCOMPARE(list.at(997), QString("x|http://997/"));
    QCOMPARE(list.last(), QString("old|http://old/"));
}

void tst_tlvctl_exchange::importAddsInFrontAndNothingTwice()
{
    QCOMPARE(import(htmlOf({"<A HREF=\"http://a/\">A</A>"})).code, 0);
    const QByteArray html = htmlOf(
        {"<A HREF=\"http://b/\">B</A>", "<A HREF=\"http://a/\">A</A>", "<A HREF=\"http://a/\">other</A>"});
    const Run run = import(html);
    QVERIFY(run.out.endsWith("added: 2, pictures: 0, there already: 1, left out: 0\n"));
    QCOMPARE(bookmarksIn(path()), (QStringList{"B|http://b/", "other|http://a/", "A|http://a/"}));
    const QByteArray before = readFile(path("bookmark.xml"));
    QVERIFY(import(html).out.endsWith("added: 0, pictures: 0, there already: 3, left out: 0\n"));
    QCOMPARE(readFile(path("bookmark.xml")), before);
}

void tst_tlvctl_exchange::dryRunWritesNothing()
{
    const Run run = import(htmlOf({"<A HREF=\"http://a/\">A</A>"}), {"--dry-run"});
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.startsWith("dry run: nothing is written to "));
    QVERIFY(run.out.contains("added    000  A  http://a/\n"));
    QCOMPARE(QDir(path()).entryList(QDir::Files), QStringList("in.html"));
}

void tst_tlvctl_exchange::manyBookmarksAreRead()
{
    QByteArray html = HTML_START;
    for (int i = 0; i < 50000; ++i)
        html += "<DT><A HREF=\"http://" + QByteArray::number(i) + "/\" ADD_DATE=\"1\">T</A>\r\n";
    const Run run = import(html + HTML_END);
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.endsWith("the last 49001\nadded: 999, pictures: 0, there already: 0, left out: 49001\n"));
}

void tst_tlvctl_exchange::existingFilesAreKept()
{
    QCOMPARE(import(htmlOf({"<A HREF=\"http://a/\">A</A>"})).code, 0);
    writeFile(path("out.html"), "mine");
    const Run run = tlvctl({"bookmarks", "export", path(), path("out.html")});
    QCOMPARE(run.code, 1);
    QVERIFY(complains(run, path("out.html"), {"there is such a file already", "--force"}));
    QCOMPARE(readFile(path("out.html")), QByteArray("mine"));
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out.html"), "--force"}).code, 0);
    QCOMPARE(readFile(path("out.html")), htmlOf({"<A HREF=\"http://a/\">A</A>"}));
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out")}).code, 2);
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out"), "--format", "odd"}).code, 2);
    QCOMPARE(tlvctl({"bookmarks", "export", path(), path("out"), "--format", "html"}).code, 0);
    QCOMPARE(readFile(path("out")), readFile(path("out.html")));
}

// --- Cookies ----------------------------------------------------------------------------------------------

void tst_tlvctl_exchange::cookiesComeAndGo()
{
    writeFile(path("in.txt"), JAR);
    const Run run = tlvctl({"cookies", "import", path(), path("in.txt")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, QByteArray("added    ---  plain  .example.com  /\n"
                                 "added    ---  sid  www.example.com  /app\n"
                                 "added    ---  empty  example.net  /\n"
                                 "added: 3, changed: 0, unchanged: 0, left out: 0\n"));
    const QList<QNetworkCookie> cookies = cookiesIn(path());
    QCOMPARE(cookies.size(), 3);
    QCOMPARE(cookies.at(0).value(), QByteArray("v1"));
    QCOMPARE(cookies.at(0).expirationDate().toSecsSinceEpoch(), qint64(1924991999));
    QVERIFY(!cookies.at(0).isHttpOnly() && !cookies.at(0).isSecure());
    QCOMPARE(cookies.at(1).value(), QByteArray("a b=c"));
    QVERIFY(cookies.at(1).isHttpOnly() && cookies.at(1).isSecure() && cookies.at(1).isSessionCookie());
    QCOMPARE(tlvctl({"cookies", "export", path(), path("out.txt")}).out, QByteArray("exported: 3\n"));
    QCOMPARE(readFile(path("out.txt")), QByteArray(JAR));
}

void tst_tlvctl_exchange::cookiesComeAndGoInADocument()
{
    writeFile(path("in.txt"), JAR);
    const QProcessEnvironment zone = with("TZ", "Europe/Berlin");
    const Run run = tlvctl({"cookies", "import", path(), path("in.txt"), "--document", "cookies.xml"}, zone);
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.endsWith("cookies that are HttpOnly, which the document does not hold: 1\n"
                             "added: 3, changed: 0, unchanged: 0, left out: 0\n"));
    QCOMPARE(QFileInfo(path("cookies.xml")).permissions() & 0x77, QFileDevice::Permissions());
    QCOMPARE(tlvctl({"cookies", "export", path(), path("out.txt"), "--document", "cookies.xml"}, zone).code,
             0);
    QCOMPARE(readFile(path("out.txt")), QByteArray(JAR).replace("#HttpOnly_", ""));
    const Run again =
        tlvctl({"cookies", "import", path(), path("out.txt"), "--document", "cookies.xml"}, zone);
    QCOMPARE(again.out, QByteArray("added: 0, changed: 0, unchanged: 3, left out: 0\n"));
}

void tst_tlvctl_exchange::cookiesThatAreThereStay()
{
    writeFile(path("in.txt"), JAR);
    QCOMPARE(tlvctl({"cookies", "import", path(), path("in.txt")}).code, 0);
    writeFile(path("in.txt"),
              JAR_START + QByteArray(".example.com\tTRUE\t/\tFALSE\t1924991999\tplain\tnew\n"));
    const QByteArray before = readFile(path("cookie.ini"));
    const Run run = tlvctl({"cookies", "import", path(), path("in.txt")});
    QCOMPARE(run.out,
             QByteArray("left out  ---  plain  .example.com  / (it is there with something else in it; "
                        "--replace takes the file's)\n"
                        "added: 0, changed: 0, unchanged: 0, left out: 1\n"));
    QCOMPARE(readFile(path("cookie.ini")), before);
    QCOMPARE(tlvctl({"cookies", "import", path(), path("in.txt"), "--replace", "--dry-run"}).code, 0);
    QCOMPARE(readFile(path("cookie.ini")), before);
    QCOMPARE(tlvctl({"cookies", "import", path(), path("in.txt"), "--replace"}).out,
             QByteArray("changed  ---  plain  .example.com  /\n"
                        "added: 0, changed: 1, unchanged: 0, left out: 0\n"));
    const QList<QNetworkCookie> cookies = cookiesIn(path());
    QCOMPARE(cookies.size(), 3);
    QCOMPARE(cookies.last().value(), QByteArray("new"));
}

void tst_tlvctl_exchange::linesThatAreNoCookiesAreTold()
{
    writeFile(path("in.txt"),
              "\xEF\xBB\xBF# comment\r\nA.example\tFALSE\t/\tFALSE\t\tname\tvalue\r\n"
              "too\tfew\n\ta\tb\tc\t1\td\te\nx\tFALSE\t/\tFALSE\tsoon\td\te\nx\tFALSE\t/\tFALSE\t1\t\te\n"
              "semi\tFALSE\t/\tFALSE\t0\tname\ta;b\nsix\tFALSE\t/\tFALSE\t0\tname\n");
    const Run run = tlvctl({"cookies", "import", path(), path("in.txt")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out,
             QByteArray("left out  line 3, which has 2 fields instead of 7\n"
                        "left out  line 4, which has no domain\n"
                        "left out  line 5, which has no number for the time of its expiry\n"
                        "left out  line 6, which has no name\n"
                        "added    ---  name  a.example  /\n"
                        "left out  ---  name  semi  / (it has characters that cookie.ini cannot keep)\n"
                        "added    ---  name  six  /\n"
                        "added: 2, changed: 0, unchanged: 0, left out: 5\n"));
    writeFile(path("in.txt"), "<html>\n");
    QVERIFY(complains(tlvctl({"cookies", "import", path(), path("in.txt")}), path("in.txt"),
                      {"none of its lines is a cookie"}));
}

void tst_tlvctl_exchange::jarIsForItsOwnerAlone()
{
    writeFile(path("in.txt"), JAR);
    const Run run = shell("umask 000; \"$tlvctl\" cookies import \"$1\" \"$1/in.txt\" && "
                          "\"$tlvctl\" cookies export \"$1\" \"$1/out.txt\" && chmod 666 \"$1/out.txt\" && "
                          "\"$tlvctl\" cookies export --force \"$1\" \"$1/out.txt\" && "
                          "\"$tlvctl\" prefs export common \"$1\" \"$1/open.json\" && "
                          "\"$tlvctl\" prefs export common \"$1\" \"$1/secret.json\" --with-passwords && "
                          "cd \"$1\" && stat -c '%a %n' cookie.ini out.txt open.json secret.json",
                          path());
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.endsWith("600 cookie.ini\n600 out.txt\n666 open.json\n600 secret.json\n"), run.out);
}

// --- Visits -----------------------------------------------------------------------------------------------

void tst_tlvctl_exchange::visitsGoAsCsv()
{
    QCOMPARE(tlvctl({"history", "add", path(), "http://a/?x,y", "--time", "2011/04/12 10:15", "--title",
                     "say \"\xC3\xA4\", please"})
                 .code,
             0);
    QCOMPARE(tlvctl({"history", "add", path(), "http://b/", "--time", "2011/04/13 00:00"}).code, 0);
    QCOMPARE(tlvctl({"history", "export", path(), path("out.csv")}).out, QByteArray("exported: 2\n"));
    QCOMPARE(readFile(path("out.csv")), QByteArray("time,title,url\r\n"
                                                   "\"2011-04-13T00:00\",\"\",\"http://b/\"\r\n"
                                                   "\"2011-04-12T10:15\",\"say \"\"\xC3\xA4\"\", please\","
                                                   "\"http://a/?x,y\"\r\n"));
}

void tst_tlvctl_exchange::visitsGoAsJson()
{
    QCOMPARE(
        tlvctl({"history", "add", path(), "http://a/", "--time", "2011/04/12 10:15", "--title", "\"\\"}).code,
        0);
    QCOMPARE(tlvctl({"history", "export", path(), path("out"), "--format", "json"}).code, 0);
    QCOMPARE(readFile(path("out")), QByteArray("[\n    {\n        \"time\": \"2011-04-12T10:15\",\n"
                                               "        \"title\": \"\\\"\\\\\",\n"
                                               "        \"url\": \"http://a/\"\n    }\n]\n"));
}

// --- Preferences ------------------------------------------------------------------------------------------

void tst_tlvctl_exchange::preferencesComeAndGo()
{
    QCOMPARE(
        tlvctl({"prefs", "set", "common", path(), "proxy.host", "\xC3\xA4.example", "cookies.accept", "no"})
            .code,
        0);
    QCOMPARE(tlvctl({"prefs", "export", "common", path(), path("out.json")}).out,
             QByteArray("left out  proxy.password, which --with-passwords takes along\nexported: 16\n"));
    const QJsonObject values = jsonOf(readFile(path("out.json"))).value("common").toObject();
    QCOMPARE(values.value("proxy.host").toString(), utf8("\xC3\xA4.example"));
    QCOMPARE(values.value("cookies.accept").toString(), QString("no"));
    const QString other = newDir("other");
    QCOMPARE(tlvctl({"prefs", "import", "common", other, path("out.json")}).code, 0);
    QCOMPARE(readFile(other + "repostry.xml"), readFile(path("repostry.xml")));
    QCOMPARE(tlvctl({"prefs", "export", "common", other, path("again.json")}).code, 0);
    QCOMPARE(readFile(path("again.json")), readFile(path("out.json")));
    writeFile(path("part.json"), "{\"common\": {\"proxy.http-port\": 3128, \"cookies.accept\": true}}");
    QCOMPARE(tlvctl({"prefs", "import", "common", other, path("part.json")}).out,
             QByteArray("cookies.accept: no -> yes\nproxy.http-port: 8080 -> 3128\n"));
}

void tst_tlvctl_exchange::passwordGoesOnDemand()
{
    const QByteArray secret = "\xFFs3cret";
    QCOMPARE(tlvctlReading(secret, {"prefs", "set", "common", path(), "proxy.password", "-"}).code, 0);
    QCOMPARE(tlvctl({"prefs", "export", "common", path(), path("open.json")}).code, 0);
    QVERIFY(!readFile(path("open.json")).contains(secret.toBase64()));
    QCOMPARE(tlvctl({"prefs", "export", "common", path(), path("out.json"), "--with-passwords"}).code, 0);
    const QString other = newDir("other");
    const Run run = tlvctl({"prefs", "import", "common", other, path("out.json")});
    QVERIFY(run.out.contains("proxy.password: another one\n"));
    QCOMPARE(readFile(other + "repostry.xml"), readFile(path("repostry.xml")));
}

void tst_tlvctl_exchange::wrongPreferencesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");

    QTest::newRow("no JSON") << QByteArray("{") << "it is no JSON";
    QTest::newRow("another scope") << QByteArray("{\"user\": {}}") << "it has no object \"common\"";
    QTest::newRow("a wrong value") << QByteArray(
                                          "{\"common\": {\"cache.enabled\": \"yes\", \"cookies.accept\": "
                                          "\"perhaps\"}}")
                                   << "cookies.accept cannot be \"perhaps\"";
    QTest::newRow("a list") << QByteArray("{\"common\": {\"cookies.accept\": []}}")
                            << "cookies.accept is neither a text nor a number";
}

void tst_tlvctl_exchange::wrongPreferencesChangeNothing()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    writeFile(path("in.json"), json);
    const Run run = tlvctl({"prefs", "import", "common", path(), path("in.json")});
    QCOMPARE(run.code, 1);
    QVERIFY(complains(run, path("in.json"), {"nothing was imported: ", problem}));
    QVERIFY(!QFileInfo::exists(path("repostry.xml")));
}

// --- The report -------------------------------------------------------------------------------------------

void tst_tlvctl_exchange::reportEscapesAndHides()
{
    writeFile(path("in.txt"),
              JAR_START + QByteArray("example.com\tFALSE\t/\tFALSE\t1924991999\tname\ts3cret\n"));
    QCOMPARE(tlvctl({"cookies", "import", path(), path("in.txt")}).code, 0);
    QCOMPARE(tlvctlReading("s3cret", {"prefs", "set", "common", path(), "proxy.password", "-"}).code, 0);
    QCOMPARE(
        tlvctl({"bookmarks", "add", path(), "https://me:s3cret@a.example/?\"<x>", "--title", "<b>&"}).code,
        0);
    QCOMPARE(tlvctl({"bookmarks", "add", path(), "javascript:alert(1)", "--title", "script"}).code, 0);
    QCOMPARE(tlvctl({"history", "add", path(), "http://b.example/", "--time", "2011/04/12 10:15"}).code, 0);
    writeFile(path("fontlist.xml"), DAMAGED_LIST);
    QVERIFY(QFile::remove(path("in.txt")));
    QCOMPARE(tlvctl({"report", path(), path("report.html")}).code, 0);
    const QByteArray html = readFile(path("report.html"));
    QVERIFY(html.startsWith("<!DOCTYPE html>\n"));
    QVERIFY(!html.contains("s3cret"));
    QVERIFY(!html.contains("<b>"));
    QVERIFY(html.contains("<a href=\"https://me@a.example/?&quot;&lt;x&gt;\" rel=\"noopener noreferrer\">"
                          "<bdi>&lt;b&gt;&amp;</bdi></a>"));
    QVERIFY(html.contains("<bdi>script</bdi>"));
    QVERIFY(!html.contains("href=\"javascript"));
    QVERIFY(html.contains("<title>2011-04-12: 1</title>"));
    QVERIFY(html.contains("Content-Security-Policy"));
    QVERIFY(html.contains("damaged at line 4"));
    QVERIFY(!html.contains("<script"));
    QVERIFY(!html.contains("<link"));
    QCOMPARE(QFileInfo(path("report.html")).permissions() & 0x77, QFileDevice::Permissions());
}

TLVCTL_TEST_MAIN(tst_tlvctl_exchange)
#include "tst_tlvctl_exchange.moc"
