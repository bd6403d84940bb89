// Where the materials live: the shipped container beside the program and the therapist's own containers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

 private:
  QString shipped_;
  QString folder_;
};

// A short checksum of a material's Windows-1250 text, to tell apart two versions of one name.
QString MaterialChecksum(const std::string& text);
