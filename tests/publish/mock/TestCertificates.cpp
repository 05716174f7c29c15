/*
 * Makes throwaway TLS certificates with the openssl command line and loads them for the mock
 * servers. Two CAs sign three server certificates: one that should be accepted, one for another
 * host and one from a CA that is not trusted. Get builds the set on first use and shares it across
 * the process, and TrustTestCa adds the good CA to Qt's default TLS configuration. The first
 * failure is kept as the error text, and nothing is loaded after a failed openssl step.
 */
#include "publish/mock/TestCertificates.h"

#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>

namespace Nurvo::Publish::Testing {

namespace {

// Runs openssl in the folder; the text of the failure, or empty.
QString RunOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // openssl reports its errors on stderr; merging the channels lets readAll below put them in
    // the failure text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted())
        return QStringLiteral("openssl did not start");
    // The -1 waits without a time limit, and a crash counts as a failure just like a non-zero exit
    // code.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()));
    return QString();
}

// An unreadable file gives empty bytes, from which Qt builds a null certificate or key; the
// constructor's last check turns that into an error.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// P-256 keys: quick to make, so every test process gets fresh ones.
QStringList NewKeyArguments(const QString& keyFile)
{
    // "-nodes" leaves the private key unencrypted, so that neither openssl nor LoadIdentity needs
    // a passphrase.
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            keyFile};
}

// Writes a self-signed name.crt and its name.key into the folder. It is valid for three days
// against the two of a server certificate, so the CA does not expire before what it signed.
QString MakeCa(const QString& folder, const QString& name, const QString& commonName)
{
    return RunOpenssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-new")}
                                  + NewKeyArguments(name + QStringLiteral(".key"))
                                  + QStringList{QStringLiteral("-out"), name + QStringLiteral(".crt"),
                                                QStringLiteral("-days"), QStringLiteral("3"), QStringLiteral("-subj"),
                                                QStringLiteral("/CN=") + commonName, QStringLiteral("-addext"),
                                                QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                                QStringLiteral("-addext"),
                                                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

QString MakeLeaf(const QString& folder, const QString& name, const QString& ca, const QString& altNames, int serial)
{
    const QString extensions = name + QStringLiteral(".ext");
    QFile ext(QDir(folder).filePath(extensions));
    if (!ext.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + ext.fileName();
    ext.write("basicConstraints=critical,CA:FALSE\n"
              "keyUsage=critical,digitalSignature\n"
              "extendedKeyUsage=serverAuth\n"
              "subjectAltName=");
    ext.write(altNames.toLatin1());
    ext.write("\n");
    // Closing flushes the file, which openssl reads in the second run.
    ext.close();
    QString error = RunOpenssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-new")}
                                           + NewKeyArguments(name + QStringLiteral(".key"))
                                           + QStringList{QStringLiteral("-out"), name + QStringLiteral(".csr"),
                                                         QStringLiteral("-subj"), QStringLiteral("/CN=mock service")});
    if (!error.isEmpty())
        return error;
    return RunOpenssl(folder, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                               name + QStringLiteral(".csr"), QStringLiteral("-CA"), ca + QStringLiteral(".crt"),
                               QStringLiteral("-CAkey"), ca + QStringLiteral(".key"), QStringLiteral("-set_serial"),
                               QString::number(serial), QStringLiteral("-days"), QStringLiteral("2"),
                               QStringLiteral("-extfile"), extensions, QStringLiteral("-out"),
                               name + QStringLiteral(".crt")});
}

ServerIdentity LoadIdentity(const QString& folder, const QString& name, const QString& ca)
{
    const QDir dir(folder);
    ServerIdentity identity;
    identity.certificate = QSslCertificate(ReadFile(dir.filePath(name + QStringLiteral(".crt"))), QSsl::Pem);
    // The algorithm has to be named to QSslKey, and must stay in step with the key type in
    // NewKeyArguments.
    identity.key = QSslKey(ReadFile(dir.filePath(name + QStringLiteral(".key"))), QSsl::Ec, QSsl::Pem);
    identity.chain = {QSslCertificate(ReadFile(dir.filePath(ca + QStringLiteral(".crt"))), QSsl::Pem)};
    return identity;
}

// Shared by the trusted and the unknown-ca certificate, so the latter can be refused only for its
// issuer and not for its host.
const QString kTrustedHosts = QStringLiteral("DNS:localhost,IP:127.0.0.1,IP:127.0.0.2,IP:127.0.0.3,IP:127.0.0.4");

} // namespace

TestCertificates::TestCertificates()
{
    const QString folder = Nurvo::Test::TestEnvironment::root() + QStringLiteral("/mock-certificates");
    QDir().mkpath(folder);
    // A braced list is evaluated from left to right, so both CAs exist before the certificates
    // they sign. All five steps run before the loop looks at the first result, and only the
    // earliest error is kept, as later ones may merely follow from it. The two CAs share a common
    // name but not a key, so a client has to check the signature to tell them apart.
    for (const QString& step :
         {MakeCa(folder, QStringLiteral("test-ca"), QStringLiteral("Palvorine test CA")),
          MakeCa(folder, QStringLiteral("rogue-ca"), QStringLiteral("Palvorine test CA")),
          MakeLeaf(folder, QStringLiteral("trusted"), QStringLiteral("test-ca"), kTrustedHosts, 1001),
          MakeLeaf(folder, QStringLiteral("wrong-host"), QStringLiteral("test-ca"),
                   QStringLiteral("DNS:elsewhere.invalid"), 1002),
          MakeLeaf(folder, QStringLiteral("unknown-ca"), QStringLiteral("rogue-ca"), kTrustedHosts, 1003)}) {
        if (!step.isEmpty() && m_error.isEmpty())
            m_error = step;
    }
    if (!m_error.isEmpty())
        return;
    trusted = LoadIdentity(folder, QStringLiteral("trusted"), QStringLiteral("test-ca"));
    wrongHost = LoadIdentity(folder, QStringLiteral("wrong-host"), QStringLiteral("test-ca"));
    unknownCa = LoadIdentity(folder, QStringLiteral("unknown-ca"), QStringLiteral("rogue-ca"));
    testCa = trusted.chain.value(0);
    for (const ServerIdentity* identity : {&trusted, &wrongHost, &unknownCa}) {
        if (identity->certificate.isNull() || identity->key.isNull())
            m_error = QStringLiteral("a generated certificate or key did not load");
    }
}

const TestCertificates& TestCertificates::Get()
{
    // A function-local static is built once, even when several threads arrive together, so openssl
    // runs for the first caller only.
    static const TestCertificates certificates;
    return certificates;
}

bool TrustTestCa()
{
    const TestCertificates& certificates = TestCertificates::Get();
    if (!certificates.IsValid())
        return false;
    // This is a copy, so the added CA takes effect only once it is set back as the default.
    // Connections set up earlier keep their own configuration, so call this before making them.
    // The check for the CA makes repeated calls harmless.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!configuration.caCertificates().contains(certificates.testCa)) {
        configuration.addCaCertificate(certificates.testCa);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    return true;
}

} // namespace Nurvo::Publish::Testing
