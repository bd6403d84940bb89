// Which database holds the journal: SQLite on this computer or a PostgreSQL server, kept in the host's settings.
#include "CDatabaseSettings.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString Encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

// After the authority a folder's slashes stay readable; what would end a part of the URI does not.
QString EncodedFolder(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part, "/")); }

// No message repeats what was typed in a value: a password typed in the wrong place would reach the screen, the
// terminal and its history.
bool ReadPort(const QString& text, int& port, QString& error) {
  bool ok = false;
  port = text.toInt(&ok);
  if (!ok) error = "Port serwera nie jest liczbą";
  return ok;
}

const char* const kPasswordRefused =
    "Hasło nie może być częścią adresu bazy: zapisz je w pliku ~/.pgpass albo w pliku usług (PGSERVICEFILE)";

const char* const kKeysTaken = "możliwe: host, port, dbname, user, sslmode, service";

// The names libpq knows, so that a refusal can name one of them without ever repeating other typed text.
bool IsLibpqKeyword(const QString& key) {
  static const QStringList keywords = {"hostaddr",
                                       "channel_binding",
                                       "connect_timeout",
                                       "client_encoding",
                                       "options",
                                       "application_name",
                                       "fallback_application_name",
                                       "keepalives",
                                       "keepalives_idle",
                                       "keepalives_interval",
                                       "keepalives_count",
                                       "tcp_user_timeout",
                                       "replication",
                                       "gssencmode",
                                       "requiressl",
                                       "sslcompression",
                                       "sslcert",
                                       "sslkey",
                                       "sslrootcert",
                                       "sslcrl",
                                       "sslcrldir",
                                       "sslsni",
                                       "requirepeer",
                                       "ssl_min_protocol_version",
                                       "ssl_max_protocol_version",
                                       "krbsrvname",
                                       "gsslib",
                                       "target_session_attrs",
                                       "load_balance_hosts"};
  return keywords.contains(key);
}

// Why QUrl refused the authority, said without repeating it (QUrl's own message quotes the whole address).
QString AuthorityProblem(const QString& authority) {
  const QString hostPort = authority.mid(authority.lastIndexOf('@') + 1);
  if (hostPort.startsWith('[') && !hostPort.contains(']'))
    return "W adresie bazy brakuje zamykającego nawiasu ] adresu serwera";
  const qsizetype colon = hostPort.startsWith('[') ? hostPort.indexOf("]:") + 1 : hostPort.lastIndexOf(':');
  if (colon > 0) {
    bool ok = false;
    const int port = hostPort.mid(colon + 1).toInt(&ok);
    if (!ok) return "Port serwera nie jest liczbą";
    if (port < 1 || port > 65535) return "Port serwera musi być liczbą od 1 do 65535";
  }
  return "Adres bazy nie jest poprawny: nazwa serwera może mieć tylko litery, cyfry, - i . (folder gniazda podaj "
         "jako host=)";
}

}  // namespace

const QStringList& CDatabaseSettings::SslModes() {
  static const QStringList modes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
  return modes;
}

// libpq's connection URI, read by QUrl: the rules kept here are libpq's own keys, no password anywhere, and a
// socket folder as the host (in host=, or percent-encoded where the host name goes).
std::optional<CDatabaseSettings> CDatabaseSettings::FromUri(const QString& uri, QString& error) {
  static const QRegularExpression form("^(?:postgresql|postgres)://([^/?#]*)(.*)$",
                                       QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch parts = form.match(uri);
  if (!parts.hasMatch()) {
    error = "Adres bazy musi zaczynać się od postgresql:// (na przykład postgresql://terapeuta@serwer/talvero)";
    return std::nullopt;
  }
  QString authority = parts.captured(1);
  if (authority.left(authority.lastIndexOf('@') + 1).contains(':')) {
    error = kPasswordRefused;
    return std::nullopt;
  }
  CDatabaseSettings s;
  s.kind = CKind::Postgres;
  s.database.clear();
  // QUrl takes no slash in a host name, so a socket folder written there is taken out first.
  const qsizetype hostAt = authority.lastIndexOf('@') + 1;
  if (authority.mid(hostAt, 3).compare("%2f", Qt::CaseInsensitive) == 0) {
    const qsizetype portAt = authority.indexOf(':', hostAt);
    const qsizetype hostEnd = portAt < 0 ? authority.size() : portAt;
    s.host = QUrl::fromPercentEncoding(authority.mid(hostAt, hostEnd - hostAt).toUtf8());
    authority.remove(hostAt, hostEnd - hostAt);
  }
  const QUrl url("postgresql://" + authority + parts.captured(2), QUrl::TolerantMode);
  if (!url.isValid() || url.hasFragment()) {
    error = url.hasFragment() ? QStringLiteral("Adres bazy nie może zawierać znaku #") : AuthorityProblem(authority);
    return std::nullopt;
  }
  s.user = url.userName(QUrl::FullyDecoded);
  if (!url.host().isEmpty()) s.host = url.host(QUrl::FullyDecoded);
  s.port = url.port(s.port);
  s.database = url.path(QUrl::FullyDecoded).mid(1);

  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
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
    } else if (key == "password" || key == "passfile" || key == "sslpassword") {
      error = kPasswordRefused;
      return std::nullopt;
    } else {
      error = IsLibpqKeyword(key) ? "Nieznany parametr adresu bazy: " + key + "; " + kKeysTaken
                                  : QStringLiteral("Nieznany parametr adresu bazy; ") + kKeysTaken;
      return std::nullopt;
    }
  }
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

QString CDatabaseSettings::Problem() const {
  if (!IsServer()) return QString();
  if (port < 1 || port > 65535) return "Port serwera musi być liczbą od 1 do 65535";
  if (!SslModes().contains(sslMode)) return "Nieznany tryb SSL; możliwe: " + SslModes().join(", ");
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
  QStringList options = {"sslmode=" + sslMode, "connect_timeout=" + QString::number(connectSeconds),
                         "application_name=talvero"};
  if (!service.isEmpty()) options.append("service=" + service);
  return options.join(';');
}
