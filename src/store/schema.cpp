#include "store/delivered.h"

// The fourteen tables of the data file. Names are matched without regard to case by SQLite
// itself, so every spelling the code uses (PeopleFilter, emailserviceID, StartDate) reaches
// the one column.
//
// Declared types tell the access layer how a column holds its values, and keep SQLite's type
// affinity on our side ("LONGTEXT" has text affinity, so "007" stays "007"):
//   TEXT, LONGTEXT  text (long text has no width), COLLATE NOCASE so selections and orders
//                   ignore case
//   YESNO           yes/no: stored -1 (True) or 0 (False); any non-zero value reads True
//   SMALLINT        integer (16 bits in the original file; kept as SQLite's 64-bit integer)
//   LONGINT         long
//   DATETIME        date/time as text "yyyy-MM-dd HH:mm:ss"; a time of day alone is kept on
//                   1899-12-30 ("1899-12-30 23:45:00")
//   INTEGER PRIMARY KEY AUTOINCREMENT   a counter the file assigns
// A field never written is Null, which stays distinct from an empty text. Defaults are given
// only where a reader relies on a value the creators do not write.
const char* store::schema_sql() {
    return R"sql(
CREATE TABLE people (
    id TEXT COLLATE NOCASE NOT NULL UNIQUE,
    description TEXT COLLATE NOCASE,
    password TEXT COLLATE NOCASE,
    supervisor YESNO,
    tuidescription TEXT COLLATE NOCASE,
    position TEXT COLLATE NOCASE,
    company TEXT COLLATE NOCASE,
    address1 TEXT COLLATE NOCASE,
    address3 TEXT COLLATE NOCASE,
    phone TEXT COLLATE NOCASE,
    ext TEXT COLLATE NOCASE,
    fax TEXT COLLATE NOCASE,
    faxenable YESNO,
    faxsendenable YESNO,
    pagerenable YESNO,
    pagersendenable YESNO,
    callsendenable YESNO,
    emailsendenable YESNO,
    emailserviceid SMALLINT,
    emailname TEXT COLLATE NOCASE,
    emailprofile TEXT COLLATE NOCASE,
    ivrprofile TEXT COLLATE NOCASE,
    emailpwd TEXT COLLATE NOCASE,
    pop3address TEXT COLLATE NOCASE,
    pop3hostname TEXT COLLATE NOCASE,
    pop3username TEXT COLLATE NOCASE,
    pop3password TEXT COLLATE NOCASE,
    SMTPhostname TEXT COLLATE NOCASE,
    pagertype SMALLINT,
    pagernumber TEXT COLLATE NOCASE,
    pagerserviceid SMALLINT,
    msglength TEXT COLLATE NOCASE,
    numberalert TEXT COLLATE NOCASE,
    pagermsgbrief YESNO,
    polling YESNO,
    voicetypeid SMALLINT DEFAULT 0,
    voicespeed SMALLINT DEFAULT 150,
    voicepitch SMALLINT DEFAULT 100,
    voicevolume SMALLINT DEFAULT 10,
    leavemsg TEXT COLLATE NOCASE
);
CREATE INDEX people_description ON people (description);

CREATE TABLE system (
    productno SMALLINT,
    sysgofax YESNO,
    sysgopager YESNO,
    sysgocallfwd YESNO,
    sysgoemailfwd YESNO,
    sysgosch YESNO,
    sysgovmail YESNO,
    sysgofaxatt YESNO,
    sysfaxattlist TEXT COLLATE NOCASE,
    sysgoschmin SMALLINT,
    sysphonenumber TEXT COLLATE NOCASE,
    sysfaxareacode TEXT COLLATE NOCASE,
    sysfaxlocalprefix TEXT COLLATE NOCASE,
    sysfaxlongprefix TEXT COLLATE NOCASE,
    sysfaxcommport TEXT COLLATE NOCASE,
    sysportcommnumber TEXT COLLATE NOCASE,
    sysintphonerings TEXT COLLATE NOCASE,
    sysintOCall_getsubject YESNO,
    sysintOcall_getID YESNO,
    sysPeopleID TEXT COLLATE NOCASE,
    alertidname TEXT COLLATE NOCASE,
    nextpeopleid SMALLINT,
    defCompany TEXT COLLATE NOCASE,
    defAddress1 TEXT COLLATE NOCASE,
    defAddress3 TEXT COLLATE NOCASE,
    defPhone TEXT COLLATE NOCASE,
    defFax TEXT COLLATE NOCASE,
    defPassword TEXT COLLATE NOCASE,
    defemailserviceid SMALLINT,
    defpagerserviceid SMALLINT,
    defvoicetypeid SMALLINT,
    defpagerenable YESNO,
    deffaxenable YESNO
);

-- The switches no creator writes read False, as the server expects of a new schedule.
CREATE TABLE SchInterval (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    schID SMALLINT,
    Peopleid TEXT COLLATE NOCASE,
    schdname TEXT COLLATE NOCASE,
    active YESNO DEFAULT 0,
    onhold YESNO,
    alldates YESNO DEFAULT 0,
    startdate DATETIME,
    enddate DATETIME,
    starttime DATETIME,
    endtime DATETIME,
    sun YESNO DEFAULT 0,
    mon YESNO DEFAULT 0,
    tue YESNO DEFAULT 0,
    wed YESNO DEFAULT 0,
    thu YESNO DEFAULT 0,
    fri YESNO DEFAULT 0,
    sat YESNO DEFAULT 0,
    pagersend YESNO DEFAULT 0,
    faxsend YESNO DEFAULT 0,
    callsend YESNO DEFAULT 0,
    emailsend YESNO DEFAULT 0,
    faxnumber TEXT COLLATE NOCASE,
    callnumber TEXT COLLATE NOCASE,
    fwdemailaddress TEXT COLLATE NOCASE,
    pollmin SMALLINT
);
CREATE INDEX schinterval_peopleid ON SchInterval (Peopleid, schID);

CREATE TABLE SchOnce (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    peopleid TEXT COLLATE NOCASE,
    schdate DATETIME,
    starttime DATETIME,
    endtime DATETIME,
    Alltimes YESNO DEFAULT 0,
    onhold YESNO DEFAULT 0,
    pagersend YESNO DEFAULT 0,
    faxsend YESNO DEFAULT 0,
    callsend YESNO DEFAULT 0,
    emailsend YESNO DEFAULT 0,
    faxnumber TEXT COLLATE NOCASE,
    callnumber TEXT COLLATE NOCASE,
    fwdemailaddress TEXT COLLATE NOCASE
);
CREATE INDEX schonce_peopleid ON SchOnce (peopleid, schdate);

CREATE TABLE peoplefilter (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    peopleid TEXT COLLATE NOCASE,
    sender TEXT COLLATE NOCASE,
    allemails YESNO,
    subjects TEXT COLLATE NOCASE
);
CREATE INDEX peoplefilter_peopleid ON peoplefilter (peopleid);

CREATE TABLE peoplesubject (
    peopleid TEXT COLLATE NOCASE,
    subject TEXT COLLATE NOCASE,
    listnumber TEXT COLLATE NOCASE
);
CREATE INDEX peoplesubject_peopleid ON peoplesubject (peopleid);

CREATE TABLE peoplelist (
    peopleid TEXT COLLATE NOCASE,
    listname TEXT COLLATE NOCASE,
    listnumber TEXT COLLATE NOCASE,
    phonenumber TEXT COLLATE NOCASE,
    faxnumber TEXT COLLATE NOCASE,
    emailaddress TEXT COLLATE NOCASE,
    emailheader LONGTEXT COLLATE NOCASE,
    faxheader LONGTEXT COLLATE NOCASE,
    pagertype TEXT COLLATE NOCASE,
    pagernumber TEXT COLLATE NOCASE,
    pagerserviceid SMALLINT,
    msglength TEXT COLLATE NOCASE,
    numberalert TEXT COLLATE NOCASE
);
CREATE INDEX peoplelist_peopleid ON peoplelist (peopleid);

CREATE TABLE emailservice (
    id SMALLINT,
    description TEXT COLLATE NOCASE,
    type SMALLINT
);

CREATE TABLE pagerservice (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    description TEXT COLLATE NOCASE,
    phone TEXT COLLATE NOCASE,
    password TEXT COLLATE NOCASE,
    baud TEXT COLLATE NOCASE,
    databits TEXT COLLATE NOCASE,
    parity TEXT COLLATE NOCASE,
    stopbits TEXT COLLATE NOCASE,
    protocal TEXT COLLATE NOCASE
);

CREATE TABLE emailusers (
    description TEXT COLLATE NOCASE
);

CREATE TABLE msgfiles (
    id SMALLINT,
    text01 TEXT COLLATE NOCASE
);

CREATE TABLE voicetype (
    description TEXT COLLATE NOCASE
);

CREATE TABLE zError (
    errdate DATETIME,
    errFunction TEXT COLLATE NOCASE,
    ErrErr SMALLINT,
    errError TEXT COLLATE NOCASE
);

CREATE TABLE logsend (
    logtype SMALLINT,
    logstat SMALLINT,
    callid SMALLINT,
    logdate DATETIME,
    emaildatereceived DATETIME,
    editdate DATETIME,
    emailsender TEXT COLLATE NOCASE,
    emailrecipient TEXT COLLATE NOCASE,
    emailsubject TEXT COLLATE NOCASE,
    msgtosend LONGTEXT COLLATE NOCASE,
    faxnumber TEXT COLLATE NOCASE,
    pagernumber TEXT COLLATE NOCASE,
    pagertype SMALLINT,
    pagerserviceid SMALLINT,
    pagermsglength SMALLINT,
    emailserviceid SMALLINT,
    peopleid LONGINT
);
)sql";
}

// The same tables on a PostgreSQL server, made from the SQLite schema above so that the two
// cannot drift apart. Names are folded to lower case (the store folds every name it sends).
//   TEXT COLLATE NOCASE   text with the collation "nocase": ICU's root locale at level 2, so
//                         comparisons and orders ignore case with full Unicode case folding
//   LONGTEXT              the domain longtext (text, the same collation)
//   YESNO                 the domain yesno (smallint -1 or 0)
//   SMALLINT, LONGINT     integer, bigint
//   DATETIME              timestamp(0): "yyyy-MM-dd HH:mm:ss" as stored, read back the same
//   INTEGER PRIMARY KEY AUTOINCREMENT   an identity column (given values are kept)
// A table without a counter gets an identity column "rowid", which the store uses where the
// statements say rowid and keeps out of "select *".
QByteArray store::pg_schema_sql() {
    static const QByteArray prologue =
        "CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = false);\n"
        "CREATE DOMAIN yesno AS smallint;\n"
        "CREATE DOMAIN longtext AS text COLLATE nocase;\n";
    QByteArray out = prologue;
    bool counter = false;
    bool in_table = false;
    for (QByteArray line : QByteArray(schema_sql()).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("CREATE TABLE")) {
            in_table = true;
            counter = false;
            out += line.toLower() + '\n';
            continue;
        }
        if (in_table && trimmed == ");") {
            if (!counter) {
                // The previous column line ends without a comma.
                out.chop(1);
                out += ",\n    rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY\n";
            }
            out += ");\n";
            in_table = false;
            continue;
        }
        if (!in_table) {
            out += (trimmed.startsWith("--") ? line : line.toLower()) + '\n';
            continue;
        }
        const qsizetype space = trimmed.indexOf(' ');
        const QByteArray name = trimmed.left(space).toLower();
        QByteArray type = trimmed.mid(space + 1);
        if (type.contains("INTEGER PRIMARY KEY AUTOINCREMENT")) {
            counter = true;
            type.replace("INTEGER PRIMARY KEY AUTOINCREMENT",
                         "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        }
        type.replace("LONGTEXT COLLATE NOCASE", "longtext");
        type.replace("TEXT COLLATE NOCASE", "text COLLATE nocase");
        type.replace("YESNO", "yesno");
        type.replace("SMALLINT", "integer");
        type.replace("LONGINT", "bigint");
        type.replace("DATETIME", "timestamp(0)");
        out += "    " + name + ' ' + type + '\n';
    }
    return out;
}
