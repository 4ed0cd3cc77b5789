#include "platform/coredata/object_context.h"

#include "platform/coredata/sqlite_library.h"
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <unordered_map>

namespace platform::coredata {

namespace {

constexpr const char* kFormatName = "senvola-object-store 1";

// Owns one SQLite connection.
class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() {
    if (db_) sqlite3_close(db_);
  }
  bool open(const std::filesystem::path& file, int flags, std::string* error) {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) return fail(error);
    return true;
  }
  bool exec(const char* sql, std::string* error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(error);
    return true;
  }
  bool fail(std::string* error) const {
    if (error) *error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
    return false;
  }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Owns one prepared statement.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  sqlite3_stmt* get() const { return stmt_; }
  // Runs a statement that answers no rows, then makes it ready for reuse.
  bool run() {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

bool bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
  if (auto i = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(stmt, index, *i) == SQLITE_OK;
  if (auto b = std::get_if<bool>(&value)) return sqlite3_bind_int64(stmt, index, *b ? 1 : 0) == SQLITE_OK;
  if (auto s = std::get_if<std::string>(&value))
    return sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT) == SQLITE_OK;
  if (auto d = std::get_if<std::vector<std::uint8_t>>(&value))
    return sqlite3_bind_blob(stmt, index, d->data(), static_cast<int>(d->size()), SQLITE_TRANSIENT) == SQLITE_OK;
  return sqlite3_bind_null(stmt, index) == SQLITE_OK;
}

// Reads a stored column back as the attribute's type; false when the column
// holds something else (a damaged or foreign file).
bool readValue(sqlite3_stmt* stmt, int column, AttributeType type, Value* out) {
  const int stored = sqlite3_column_type(stmt, column);
  if (stored == SQLITE_NULL) {
    *out = std::monostate{};
    return true;
  }
  switch (type) {
    case AttributeType::Int16:
    case AttributeType::Int32:
    case AttributeType::Int64:
      if (stored != SQLITE_INTEGER) return false;
      *out = static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
      return true;
    case AttributeType::Bool:
      if (stored != SQLITE_INTEGER) return false;
      *out = sqlite3_column_int64(stmt, column) != 0;
      return true;
    case AttributeType::String: {
      if (stored != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      *out = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
      return true;
    }
    case AttributeType::Binary: {
      if (stored != SQLITE_BLOB) return false;
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, column));
      *out = std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(stmt, column));
      return true;
    }
  }
  return false;
}

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

ObjectContext::ObjectContext(std::shared_ptr<const ObjectModel> model, std::filesystem::path path)
    : model_(std::move(model)), path_(std::move(path)) {}

ObjectContext::~ObjectContext() = default;

std::unique_ptr<ObjectContext> ObjectContext::open(std::shared_ptr<const ObjectModel> model,
                                                   const std::filesystem::path& path, std::string* error) {
  if (!model) {
    fail(error, "no object model");
    return nullptr;
  }
  std::string resolveError = model->resolveRelationships();
  if (!resolveError.empty()) {
    fail(error, "object model: " + resolveError);
    return nullptr;
  }
  std::unique_ptr<ObjectContext> context(new ObjectContext(std::move(model), path));
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !context->load(error)) return nullptr;
  return context;
}

ManagedObject* ObjectContext::create(const EntityDescription& entity) {
  std::unique_ptr<ManagedObject> object = entity.makeObject ? entity.makeObject() : nullptr;
  if (!object) return nullptr;
  object->entity_ = &entity;
  object->context_ = this;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

ManagedObject* ObjectContext::insert(const std::string& entityName) {
  const EntityDescription* entity = model_->entity(entityName);
  if (!entity) return nullptr;
  ManagedObject* object = create(*entity);
  if (!object) return nullptr;
  for (const auto& a : entity->attributes)
    if (!std::holds_alternative<std::monostate>(a.defaultValue)) object->values_[a.name] = a.defaultValue;
  object->changed_ = true;
  structureChanged_ = true;
  object->awakeFromInsert();
  return object;
}

void ObjectContext::deleteFollowingRules(ManagedObject* object, std::vector<ManagedObject*>& doomed) {
  if (std::find(doomed.begin(), doomed.end(), object) != doomed.end()) return;
  doomed.push_back(object);
  for (const auto& r : object->entity().relationships) {
    if (r.deleteRule != DeleteRule::Cascade) continue;
    for (ManagedObject* other : object->related(r.name)) deleteFollowingRules(other, doomed);
  }
}

void ObjectContext::deleteObject(ManagedObject* object) {
  if (!object || object->context_ != this) return;
  std::vector<ManagedObject*> doomed;
  deleteFollowingRules(object, doomed);
  for (ManagedObject* o : doomed) o->willBeDeleted();
  for (ManagedObject* o : doomed)
    for (const auto& r : o->entity().relationships) o->removeAllRelated(r.name);
  std::erase_if(objects_, [&](const std::unique_ptr<ManagedObject>& o) {
    return std::find(doomed.begin(), doomed.end(), o.get()) != doomed.end();
  });
  structureChanged_ = true;
}

std::vector<ManagedObject*> ObjectContext::fetch(const std::string& entityName,
                                                 const std::function<bool(const ManagedObject&)>& predicate) const {
  std::vector<ManagedObject*> found;
  for (const auto& o : objects_)
    if (o->entity().name == entityName && (!predicate || predicate(*o))) found.push_back(o.get());
  return found;
}

std::vector<ManagedObject*> ObjectContext::registeredObjects() const {
  std::vector<ManagedObject*> all;
  for (const auto& o : objects_) all.push_back(o.get());
  return all;
}

bool ObjectContext::hasChanges() const {
  if (structureChanged_) return true;
  return std::any_of(objects_.begin(), objects_.end(), [](const auto& o) { return o->changed_; });
}

std::string ObjectContext::validateForSave() const {
  for (const auto& o : objects_) {
    for (const auto& a : o->entity().attributes)
      if (!a.optional && !o->hasValue(a.name)) return o->entity().name + "." + a.name + " has no value";
    for (const auto& r : o->entity().relationships)
      if (!r.optional && o->related(r.name).empty()) return o->entity().name + "." + r.name + " is not set";
  }
  return {};
}

bool ObjectContext::save(std::string* error) {
  for (const auto& o : objects_) o->willSave();
  std::error_code ec;
  if (!hasChanges() && std::filesystem::exists(path_, ec)) return true;
  std::string invalid = validateForSave();
  if (!invalid.empty()) return fail(error, "cannot save: " + invalid);

  if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::filesystem::path temporary = path_;
  temporary += ".saving-" + std::to_string(::getpid());
  std::filesystem::remove(temporary, ec);
  if (!writeStore(temporary, error)) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, path_, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return fail(error, "cannot put the store in place: " + ec.message());
  }
  for (const auto& o : objects_) o->changed_ = false;
  structureChanged_ = false;
  return true;
}

bool ObjectContext::writeStore(const std::filesystem::path& file, std::string* error) const {
  Database db;
  if (!db.open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) return false;
  if (!db.exec("PRAGMA journal_mode=OFF;"
               "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
               "CREATE TABLE objects(id INTEGER PRIMARY KEY, entity TEXT NOT NULL);"
               "CREATE TABLE attributes(object INTEGER NOT NULL, name TEXT NOT NULL, value);"
               "CREATE TABLE links(source INTEGER NOT NULL, relationship TEXT NOT NULL, destination INTEGER NOT NULL);"
               "BEGIN;",
               error))
    return false;

  Statement meta(db.handle(), "INSERT INTO meta(key, value) VALUES(?, ?)");
  Statement object(db.handle(), "INSERT INTO objects(id, entity) VALUES(?, ?)");
  Statement attribute(db.handle(), "INSERT INTO attributes(object, name, value) VALUES(?, ?, ?)");
  Statement link(db.handle(), "INSERT INTO links(source, relationship, destination) VALUES(?, ?, ?)");
  if (!meta.ok() || !object.ok() || !attribute.ok() || !link.ok()) return db.fail(error);

  const std::string fingerprint = model_->fingerprint();
  const std::pair<const char*, const std::string*> metaRows[] = {{"format", nullptr}, {"model", &fingerprint}};
  for (const auto& [key, value] : metaRows) {
    sqlite3_bind_text(meta.get(), 1, key, -1, SQLITE_STATIC);
    const std::string text = value ? *value : kFormatName;
    sqlite3_bind_text(meta.get(), 2, text.c_str(), -1, SQLITE_TRANSIENT);
    if (!meta.run()) return db.fail(error);
  }

  std::unordered_map<const ManagedObject*, std::int64_t> ids;
  for (std::size_t i = 0; i < objects_.size(); ++i) ids[objects_[i].get()] = static_cast<std::int64_t>(i + 1);

  for (const auto& o : objects_) {
    const std::int64_t id = ids[o.get()];
    sqlite3_bind_int64(object.get(), 1, id);
    sqlite3_bind_text(object.get(), 2, o->entity().name.c_str(), -1, SQLITE_TRANSIENT);
    if (!object.run()) return db.fail(error);
    for (const auto& a : o->entity().attributes) {
      if (!o->hasValue(a.name)) continue;
      sqlite3_bind_int64(attribute.get(), 1, id);
      sqlite3_bind_text(attribute.get(), 2, a.name.c_str(), -1, SQLITE_TRANSIENT);
      if (!bindValue(attribute.get(), 3, o->value(a.name)) || !attribute.run()) return db.fail(error);
    }
    for (const auto& r : o->entity().relationships) {
      for (const ManagedObject* other : o->related(r.name)) {
        sqlite3_bind_int64(link.get(), 1, id);
        sqlite3_bind_text(link.get(), 2, r.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(link.get(), 3, ids[other]);
        if (!link.run()) return db.fail(error);
      }
    }
  }
  if (!db.exec("COMMIT;", error)) return false;
  return true;
}

bool ObjectContext::load(std::string* error) {
  Database db;
  if (!db.open(path_, SQLITE_OPEN_READONLY, error)) return false;
  std::string format;
  std::string fingerprint;
  {
    Statement meta(db.handle(), "SELECT key, value FROM meta");
    if (!meta.ok()) return db.fail(error);
    while (sqlite3_step(meta.get()) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0));
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1));
      if (!key || !value) continue;
      if (std::string(key) == "format") format = value;
      if (std::string(key) == "model") fingerprint = value;
    }
  }
  if (format != kFormatName) return fail(error, "not a store of this program");
  if (!model_->readsStoreWrittenFor(fingerprint)) return fail(error, "the store was written for another object model");

  std::unordered_map<std::int64_t, ManagedObject*> byId;
  {
    Statement rows(db.handle(), "SELECT id, entity FROM objects ORDER BY id");
    if (!rows.ok()) return db.fail(error);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
      const EntityDescription* entity = name ? model_->entity(name) : nullptr;
      if (!entity) return fail(error, "a row of an unknown entity");
      ManagedObject* o = create(*entity);
      if (!o) return fail(error, "cannot make an object for " + entity->name);
      byId[sqlite3_column_int64(rows.get(), 0)] = o;
    }
    if (rc != SQLITE_DONE) return db.fail(error);
  }
  {
    Statement rows(db.handle(), "SELECT object, name, value FROM attributes ORDER BY rowid");
    if (!rows.ok()) return db.fail(error);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      auto it = byId.find(sqlite3_column_int64(rows.get(), 0));
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
      if (it == byId.end() || !name) return fail(error, "an attribute of no object");
      const AttributeDescription* a = it->second->entity().attribute(name);
      Value value;
      if (!a || !readValue(rows.get(), 2, a->type, &value)) return fail(error, std::string("a damaged attribute ") + name);
      it->second->values_[a->name] = std::move(value);
    }
    if (rc != SQLITE_DONE) return db.fail(error);
  }
  {
    Statement rows(db.handle(), "SELECT source, relationship, destination FROM links ORDER BY rowid");
    if (!rows.ok()) return db.fail(error);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      auto source = byId.find(sqlite3_column_int64(rows.get(), 0));
      auto destination = byId.find(sqlite3_column_int64(rows.get(), 2));
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
      if (source == byId.end() || destination == byId.end() || !name) return fail(error, "a link to no object");
      const RelationshipDescription* r = source->second->entity().relationship(name);
      if (!r || destination->second->entity().name != r->destinationEntity) return fail(error, "a damaged link");
      source->second->addRelated(r->name, destination->second);
    }
    if (rc != SQLITE_DONE) return db.fail(error);
  }
  for (const auto& o : objects_) o->changed_ = false;
  structureChanged_ = false;
  for (const auto& o : objects_) o->awakeFromFetch();
  return true;
}

}  // namespace platform::coredata
