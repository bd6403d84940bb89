// Which database holds the journal: SQLite on this computer or a PostgreSQL server, kept in the host's settings.
#include "CDatabaseSettings.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace {

// Converts the choice of database between three forms: a connection URI, the host's settings file
// and the options of Qt's driver. FromUri() splits the text while it is still percent-encoded,
// decodes the parts and accepts the result only if Problem() finds nothing. Uri() goes the other
// way, and Load() and Save() do the same for the file. Load() does not call Problem(), so a caller
// that needs usable values has to ask for it. A password is refused in a URI and is not among the
// stored fields.
QString Decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

QString Encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

// After the authority a folder's slashes stay readable; what would end a part of the URI does not.
QString EncodedFolder(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part, "/")); }

// Only tells whether the text is a number; the range is left to Problem(), so 70000 passes here.
// On failure port has already been overwritten with 0, so the caller must give up the settings.
bool ReadPort(const QString& text, int& port, QString& error) {
  bool ok = false;
  port = text.toInt(&ok);
  if (!ok) error = "Port serwera \"" + text + "\" nie jest liczbą";
  return ok;
}

const char* const kPasswordRefused =
    "Hasło nie może być częścią adresu bazy: zapisz je w pliku ~/.pgpass albo w pliku usług (PGSERVICEFILE)";

}  // namespace

const QStringList& CDatabaseSettings::SslModes() {
  static const QStringList modes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
  return modes;
}

// Cuts off the query first, then the path, then the user, and what is left is host and port.
// Decoding comes after each cut, so an encoded separator such as %2F in a name does not split it.
std::optional<CDatabaseSettings> CDatabaseSettings::FromUri(const QString& uri, QString& error) {
  QString rest;
  for (const char* scheme : {"postgresql://", "postgres://"})
    if (uri.startsWith(QLatin1String(scheme))) rest = uri.mid(int(qstrlen(scheme)));
  // A null rest means that neither scheme matched. An address that ends right after the scheme
  // gives an empty rest, not a null one, and is accepted.
  if (rest.isNull()) {
    error = "Adres bazy musi zaczynać się od postgresql:// (na przykład postgresql://terapeuta@serwer/talvero)";
    return std::nullopt;
  }
  CDatabaseSettings s;
  s.kind = CKind::Postgres;
  // Drops the default name, so an address without a path leaves the database empty instead of
  // silently naming one.
  s.database.clear();

  const qsizetype queryAt = rest.indexOf('?');
  const QString query = queryAt < 0 ? QString() : rest.mid(queryAt + 1);
  if (queryAt >= 0) rest.truncate(queryAt);
  const qsizetype pathAt = rest.indexOf('/');
  QString authority = pathAt < 0 ? rest : rest.left(pathAt);
  if (pathAt >= 0) s.database = Decoded(rest.mid(pathAt + 1));

  // The last @ divides user and host, so an unencoded @ in the user name stays with the name:
  // a@b@host gives the user a@b.
  const qsizetype userAt = authority.lastIndexOf('@');
  if (userAt >= 0) {
    const QString userInfo = authority.left(userAt);
    // Tested before decoding: a plain colon would start a password, while %3A is part of the user
    // name.
    if (userInfo.contains(':')) {
      error = kPasswordRefused;
      return std::nullopt;
    }
    s.user = Decoded(userInfo);
    authority = authority.mid(userAt + 1);
  }
  // [v6 address]:port, name:port or name alone.
  QString port;
  // The brackets keep the address's own colons apart from the port's: [::1]:5433 has its ] at
  // index 4, so the host is ::1 and the port text starts at index 6.
  if (authority.startsWith('[')) {
    const qsizetype close = authority.indexOf(']');
    if (close < 0) {
      error = "W adresie bazy brakuje zamykającego nawiasu ] adresu serwera";
      return std::nullopt;
    }
    s.host = authority.mid(1, close - 1);
    if (authority.mid(close + 1).startsWith(':')) port = authority.mid(close + 2);
  } else {
    const qsizetype colon = authority.lastIndexOf(':');
    s.host = Decoded(colon < 0 ? authority : authority.left(colon));
    if (colon >= 0) port = authority.mid(colon + 1);
  }
  // With no port, or with a bare colon as in host:, the default 5432 stays.
  if (!port.isEmpty() && !ReadPort(port, s.port, error)) return std::nullopt;

  // Parameters are read after the authority and overwrite what it gave; of a repeated one the last
  // wins. An unknown name is an error, so a typing mistake does not pass unnoticed.
  for (const QString& pair : query.split('&', Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf('=');
    // Without an equals sign left(-1) returns the whole pair as the key, with an empty value.
    const QString key = Decoded(pair.left(equals)), value = equals < 0 ? QString() : Decoded(pair.mid(equals + 1));
    if (key == "host") {
      s.host = value;
    } else if (key == "port") {
      if (!ReadPort(value, s.port, error)) return std::nullopt;
    } else if (key == "dbname") {
      s.database = value;
    } else if (key == "user") {
      s.user = value;
    } else if (key == "sslmode") {
      s.sslMode = value;
    } else if (key == "service") {
      s.service = value;
    } else if (key == "password" || key == "passfile") {
      error = kPasswordRefused;
      return std::nullopt;
    } else {
      error = "Nieznany parametr adresu bazy: " + key;
      return std::nullopt;
    }
  }
  // Also clears error when all is well, so text left from an earlier call does not survive a
  // success.
  error = s.Problem();
  if (!error.isEmpty()) return std::nullopt;
  return s;
}

QString CDatabaseSettings::Uri() const {
  if (!IsServer()) return QString();
  QString uri = "postgresql://";
  if (!user.isEmpty()) uri += Encoded(user) + "@";
  const bool socket = host.startsWith('/');
  if (!socket) uri += host.contains(':') ? "[" + host + "]" : Encoded(host);
  uri += ":" + QString::number(port) + "/" + EncodedFolder(database);
  QStringList query;
  if (socket) query.append("host=" + EncodedFolder(host));
  query.append("sslmode=" + sslMode);
  if (!service.isEmpty()) query.append("service=" + Encoded(service));
  return uri + "?" + query.join('&');
}

// Returns the first fault found, not a list. An empty service passes, since it means that none is
// used.
QString CDatabaseSettings::Problem() const {
  if (!IsServer()) return QString();
  if (port < 1 || port > 65535) return "Port serwera musi być liczbą od 1 do 65535";
  if (!SslModes().contains(sslMode)) return "Nieznany tryb SSL \"" + sslMode + "\"; możliwe: " + SslModes().join(", ");
  static const QRegularExpression serviceName("^[A-Za-z0-9_.-]*$");
  if (!serviceName.match(service).hasMatch()) return "Nazwa usługi może mieć tylko litery, cyfry, _, . i -";
  // Qt's driver joins its options with spaces and semicolons; such characters have no place in these names.
  static const QRegularExpression control("[\\x00-\\x1f;]");
  for (const QString* field : {&host, &database, &user})
    if (control.match(*field).hasMatch()) return "Adres bazy zawiera niedozwolony znak";
  return QString();
}

// Any kind other than postgresql, a missing one included, gives the SQLite defaults, and server
// values in the file are then ignored.
CDatabaseSettings CDatabaseSettings::Load(const QString& settingsPath) {
  const QSettings file(settingsPath, QSettings::IniFormat);
  CDatabaseSettings s;
  if (file.value("database/kind").toString() != "postgresql") return s;
  s.kind = CKind::Postgres;
  s.host = file.value("database/host").toString();
  // A missing port falls back to the default, but text that is no number becomes 0, which is
  // outside the range Problem() accepts.
  s.port = file.value("database/port", s.port).toInt();
  s.database = file.value("database/name", s.database).toString();
  s.user = file.value("database/user").toString();
  s.sslMode = file.value("database/sslMode", s.sslMode).toString();
  s.service = file.value("database/service").toString();
  return s;
}

// Saving the SQLite choice writes the kind alone; server values already in the file stay there.
bool CDatabaseSettings::Save(const QString& settingsPath) const {
  QSettings file(settingsPath, QSettings::IniFormat);
  file.setValue("database/kind", IsServer() ? "postgresql" : "sqlite");
  if (IsServer()) {
    file.setValue("database/host", host);
    file.setValue("database/port", port);
    file.setValue("database/name", database);
    file.setValue("database/user", user);
    file.setValue("database/sslMode", sslMode);
    file.setValue("database/service", service);
  }
  // setValue() only changes QSettings' memory, so the file has to be synced before status() can
  // report a failed write.
  file.sync();
  return file.status() == QSettings::NoError;
}

QString CDatabaseSettings::ConnectOptions() const {
  // Every value here was checked by Problem(); none comes from outside unchecked.
  QStringList options = {"sslmode=" + sslMode, "connect_timeout=5", "application_name=talvero"};
  if (!service.isEmpty()) options.append("service=" + service);
  return options.join(';');
}
