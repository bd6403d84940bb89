// Where the materials live: the shipped container beside the program and the therapist's own containers.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "CMaterialModel.h"

struct CMaterialEntry {
  QString name;
  QString path;
  bool shipped = false;
};

struct CLoadedMaterial {
  CMaterialModel model;
  QString error;         // empty when the container and its material could be read to the end
  QStringList messages;  // what the module would say about the material when it starts
};

// Edits not yet saved when the program was told to end (shutdown, logout), kept beside the material's file.
struct CUnsavedCopy {
  CMaterialModel model;
  QByteArray baseDigest;  // SHA-256 of the material's file as the edits' window had read it
  QDateTime written;
};

class CMaterialStore {
 public:
  // `shippedContainer`: the module's own container beside the program; `folder`: where own ones are kept.
  explicit CMaterialStore(QString shippedContainer, QString folder = DefaultFolder());

  // $XDG_DATA_HOME/Mendrel/Talvero/material (or ~/.local/share/...).
  static QString DefaultFolder();
  static QString ShippedName();

  QString Folder() const { return folder_; }
  QString ShippedPath() const { return shipped_; }

  // The shipped material first, then the own ones by name.
  QList<CMaterialEntry> List() const;
  QString PathOf(const QString& name) const;  // the own container of that name
  bool Exists(const QString& name) const;
  // Empty when the name can be an own material's (and its file's) name; otherwise why not.
  QString NameProblem(const QString& name) const;

  static CLoadedMaterial Load(const QString& containerPath);

  // Writes a container holding the shipped sounds and pictures, the model's text and its names' numbers.
  // Returns why it could not, or an empty text.
  QString WriteContainer(const CMaterialModel& model, const QString& path) const;
  QString Save(const CMaterialModel& model, const QString& name) const;
  QString Remove(const QString& name) const;
  QString ImportContainer(const QString& from, const QString& name) const;

  // The unsaved edits of an own material: written durably before anything else, read back, dropped once saved or
  // given up. Unsaved() is empty when there is none; a copy that cannot be read says why in `damage` and stays.
  QString UnsavedPathOf(const QString& name) const { return PathOf(name) + ".niezapisane"; }
  QString KeepUnsaved(const QString& name, const CMaterialModel& model, const QByteArray& baseDigest) const;
  std::optional<CUnsavedCopy> Unsaved(const QString& name, QString* damage = nullptr) const;
  void DropUnsaved(const QString& name) const;

 private:
  QString shipped_;
  QString folder_;
};

// A short checksum of a material's Windows-1250 text, to tell apart two versions of one name.
QString MaterialChecksum(const std::string& text);
