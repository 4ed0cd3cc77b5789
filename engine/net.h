#pragma once
// The processing graph: a builder describes processors and buffers and how
// they connect; the graph orders them so that every processor runs after
// those that feed it and makes a process list of them.

#include <cstdint>
#include <vector>

class CZEPTBuffer;
class CZEPTObject;
class CZEPTProcessList;

class CZEPTNetNode {
 public:
  struct Connection {
    CZEPTNetNode* target;
    int32_t sourceOutput;
    int32_t targetInput;
    bool ignored;  // closes a cycle
  };

  explicit CZEPTNetNode(CZEPTObject* object);  // adds a reference
  ~CZEPTNetNode();
  CZEPTNetNode(const CZEPTNetNode&) = delete;
  CZEPTNetNode& operator=(const CZEPTNetNode&) = delete;

  CZEPTObject* Object() const { return object_; }
  int32_t Order() const { return order_; }
  bool Needed() const { return needed_; }
  bool Source() const { return source_; }

 private:
  friend class CZEPTNet;
  CZEPTObject* object_;
  std::vector<Connection> connections_;  // oldest first; walked newest first
  int32_t level_ = 0;
  int32_t order_ = -1;
  bool needed_ = false;
  bool source_ = false;
};

class CZEPTNet {
 public:
  CZEPTNet(int32_t inputs, int32_t outputs);
  CZEPTNet(const CZEPTNet&) = delete;
  CZEPTNet& operator=(const CZEPTNet&) = delete;
  virtual ~CZEPTNet();

  // Null for a null object; the node holds one reference.
  virtual CZEPTNetNode* AddObject(CZEPTObject* object, int flag = 0);
  // Ignored for null nodes or indexes outside the objects' counts.
  virtual void Connect(CZEPTNetNode* source, int32_t sourceOutput, CZEPTNetNode* target,
                       int32_t targetInput);
  // A placeholder buffer (type 10) numbered inside one process list.
  virtual CZEPTNetNode* NewVirtualBuffer();
  virtual void Reset();
  virtual CZEPTNetNode* InputNode(int32_t i) const;
  virtual CZEPTNetNode* OutputNode(int32_t i) const;
  virtual bool IsInput(const CZEPTNetNode* node) const;
  virtual bool IsOutput(const CZEPTNetNode* node) const;
  virtual void MarkNeeded(CZEPTNetNode* node);
  virtual void MarkSource(CZEPTNetNode* node);
  // A new list (one reference for the caller), or null without nodes.
  virtual CZEPTProcessList* BuildProcessList();

  int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }

 private:
  void AddPortNodes();
  void ClearNodes();
  bool Unvisited(const CZEPTNetNode* node) const { return node->level_ <= unvisitedMark_; }
  void Visit(CZEPTNetNode* node, bool skipIgnored);

  int32_t inputCount_;
  int32_t outputCount_;
  std::vector<CZEPTBuffer*> inputBuffers_;
  std::vector<CZEPTBuffer*> outputBuffers_;
  std::vector<CZEPTNetNode*> inputNodes_;
  std::vector<CZEPTNetNode*> outputNodes_;
  std::vector<CZEPTNetNode*> nodes_;  // oldest first; the graph's list is newest first
  int32_t nextVirtualBuffer_ = 0;
  int32_t unvisitedMark_ = 0;
  int32_t inProgressMark_ = 1;
  int32_t doneMark_ = 2;
  int32_t orderCounter_ = 0;
};

// Lets scratch buffers whose lifetimes do not overlap share one buffer and
// clears each shared buffer before its first writer.
class CZEPTRouter {
 public:
  // Takes over the caller's reference and answers the optimised list.
  CZEPTProcessList* Optimise(CZEPTProcessList* list);
};
