#include "engine/net.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/buffer.h"
#include "engine/process.h"

namespace {

CZEPTBuffer* MakePortBuffer(const char* prefix, int32_t number, int32_t type) {
  auto* buffer = new CZEPTBuffer;
  char name[32];
  std::snprintf(name, sizeof name, "%sput%i", prefix, number);
  buffer->SetCFName(name);
  buffer->view.type = type;
  buffer->index = number;
  return buffer;
}

}  // namespace

CZEPTNetNode::CZEPTNetNode(CZEPTObject* object) : object_(object) { object_->AddRef(); }

CZEPTNetNode::~CZEPTNetNode() { object_->Release(); }

CZEPTNet::CZEPTNet(int32_t inputs, int32_t outputs) : inputCount_(inputs), outputCount_(outputs) {
  for (int32_t i = 0; i < inputCount_; ++i) inputBuffers_.push_back(MakePortBuffer("In", i, kBufferGraphInput));
  for (int32_t i = 0; i < outputCount_; ++i) outputBuffers_.push_back(MakePortBuffer("Out", i, kBufferGraphOutput));
  AddPortNodes();
}

CZEPTNet::~CZEPTNet() {
  ClearNodes();
  for (CZEPTBuffer* b : inputBuffers_) b->Release();
  for (CZEPTBuffer* b : outputBuffers_) b->Release();
}

void CZEPTNet::AddPortNodes() {
  inputNodes_.clear();
  outputNodes_.clear();
  for (int32_t i = 0; i < inputCount_; ++i) {
    inputBuffers_[i]->view.type = kBufferGraphInput;
    inputBuffers_[i]->index = i;
    inputNodes_.push_back(AddObject(inputBuffers_[i]));
  }
  for (int32_t i = 0; i < outputCount_; ++i) {
    outputBuffers_[i]->view.type = kBufferGraphOutput;
    outputBuffers_[i]->index = i;
    outputNodes_.push_back(AddObject(outputBuffers_[i]));
  }
}

void CZEPTNet::ClearNodes() {
  for (CZEPTNetNode* node : nodes_) delete node;
  nodes_.clear();
}

CZEPTNetNode* CZEPTNet::AddObject(CZEPTObject* object, int) {
  if (!object) return nullptr;
  auto* node = new CZEPTNetNode(object);
  nodes_.push_back(node);
  return node;
}

void CZEPTNet::Connect(CZEPTNetNode* source, int32_t sourceOutput, CZEPTNetNode* target,
                       int32_t targetInput) {
  if (!source || !target) return;
  if (sourceOutput < 0 || sourceOutput >= source->object_->OutputCount()) return;
  if (targetInput < 0 || targetInput >= target->object_->InputCount()) return;
  source->connections_.push_back({target, sourceOutput, targetInput, false});
}

CZEPTNetNode* CZEPTNet::NewVirtualBuffer() {
  auto* buffer = new CZEPTBuffer;
  char name[32];
  std::snprintf(name, sizeof name, "VBuf%i", nextVirtualBuffer_ + 1);
  buffer->SetCFName(name);
  buffer->view.type = kBufferVirtual;
  buffer->index = nextVirtualBuffer_++;
  CZEPTNetNode* node = AddObject(buffer);
  buffer->Release();  // the node keeps the only reference
  return node;
}

void CZEPTNet::Reset() {
  ClearNodes();
  AddPortNodes();
  nextVirtualBuffer_ = 0;
}

CZEPTNetNode* CZEPTNet::InputNode(int32_t i) const {
  return (i >= 0 && i < inputCount_) ? inputNodes_[static_cast<size_t>(i)] : nullptr;
}

CZEPTNetNode* CZEPTNet::OutputNode(int32_t i) const {
  return (i >= 0 && i < outputCount_) ? outputNodes_[static_cast<size_t>(i)] : nullptr;
}

bool CZEPTNet::IsInput(const CZEPTNetNode* node) const {
  return node && node->object_->ObjectKind() == CZEPTObject::kBuffer &&
         static_cast<CZEPTBuffer*>(node->object_)->view.type == kBufferGraphInput;
}

bool CZEPTNet::IsOutput(const CZEPTNetNode* node) const {
  return node && node->object_->ObjectKind() == CZEPTObject::kBuffer &&
         static_cast<CZEPTBuffer*>(node->object_)->view.type == kBufferGraphOutput;
}

void CZEPTNet::MarkNeeded(CZEPTNetNode* node) {
  if (node) node->needed_ = true;
}

void CZEPTNet::MarkSource(CZEPTNetNode* node) {
  if (node) node->source_ = true;
}

void CZEPTNet::Visit(CZEPTNetNode* node, bool skipIgnored) {
  node->level_ = inProgressMark_;
  for (auto it = node->connections_.rbegin(); it != node->connections_.rend(); ++it) {
    if (skipIgnored && it->ignored) continue;
    if (Unvisited(it->target)) {
      Visit(it->target, skipIgnored);
    } else if (it->target->level_ == inProgressMark_) {
      it->ignored = true;
    }
  }
  node->level_ = doneMark_;
  node->order_ = NodeCount() - 1 - orderCounter_++;
}

CZEPTProcessList* CZEPTNet::BuildProcessList() {
  if (nodes_.empty()) return nullptr;
  for (CZEPTNetNode* node : nodes_) {
    node->level_ = unvisitedMark_;
    node->order_ = -1;
  }
  // First pass: only finds the connections that close cycles.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (!(*it)->source_ || !Unvisited(*it)) continue;
    Visit(*it, false);
    unvisitedMark_ += 3;
    inProgressMark_ += 3;
    doneMark_ += 3;
  }
  for (CZEPTNetNode* node : nodes_) node->order_ = -1;
  orderCounter_ = 0;
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if ((IsInput(*it) || (*it)->needed_) && Unvisited(*it)) Visit(*it, true);
  }

  std::vector<CZEPTNetNode*> ordered;
  for (CZEPTNetNode* node : nodes_)
    if (node->order_ >= 0) ordered.push_back(node);
  std::sort(ordered.begin(), ordered.end(),
            [](const CZEPTNetNode* a, const CZEPTNetNode* b) { return a->order_ < b->order_; });

  auto* list = new CZEPTProcessList;
  std::vector<std::pair<const CZEPTNetNode*, CZEPTProcess*>> processOf;
  auto findProcess = [&](const CZEPTNetNode* node) -> CZEPTProcess* {
    for (auto& entry : processOf)
      if (entry.first == node) return entry.second;
    return nullptr;
  };
  for (CZEPTNetNode* node : ordered) {
    if (node->object_->ObjectKind() != CZEPTObject::kProcessor) continue;
    node->object_->AddRef();
    auto* process = new CZEPTProcess(static_cast<CZEPTProcessor*>(node->object_));
    list->Append(process);
    processOf.emplace_back(node, process);
  }
  for (CZEPTNetNode* node : ordered) {
    for (const auto& c : node->connections_) {
      if (c.ignored) continue;
      const bool fromProcessor = node->object_->ObjectKind() == CZEPTObject::kProcessor;
      const bool toBuffer = c.target->object_->ObjectKind() == CZEPTObject::kBuffer;
      if (fromProcessor && toBuffer) {
        if (CZEPTProcess* p = findProcess(node))
          p->SetOutput(c.sourceOutput, static_cast<CZEPTBuffer*>(c.target->object_));
      } else if (!fromProcessor && c.target->object_->ObjectKind() == CZEPTObject::kProcessor) {
        if (CZEPTProcess* p = findProcess(c.target))
          p->SetInput(c.targetInput, static_cast<CZEPTBuffer*>(node->object_));
      }
    }
  }
  list->virtualBufferCount = nextVirtualBuffer_;
  return list;
}
