// The basic questions about dependencies, each on the one closure engine
// over the names interned once per call.
#include <algorithm>

#include "analysis/closure/closure_engine.h"
#include "analysis/forms/all_keys.h"
#include "analysis/forms/normal_forms.h"
#include "analysis/mvd/dependency_basis.h"
#include "analysis/mvd/implication.h"
#include "analysis/mvd/mixed_forms.h"
#include "analysis/preservation/cover.h"
#include "analysis/proposal/minimal_cover.h"
#include "api/api_data.h"

namespace fdpreserve {

using namespace detail;

using core::implying_subset;
using core::MinimalCover;
using core::MixedClosure;

namespace {

// The attributes (interned as the only sub-schema) with the dependencies.
struct Question {
  // Members are initialised in the order they are declared, and index is built from the lists in
  // input, so input must stay declared before index. The attribute count takes in the names found
  // only in the dependencies too, so each id in the index is below it.
  Question(const Names& attributes, const std::vector<Dependency>& dependencies, StopFlag stop)
      : input(intern_names({attributes}, dependencies, stop)),
        index(input.lhs, input.rhs, input.attribute_count()) {
    set.assign(input.schemas[0].begin(), input.schemas[0].end());
    keep_distinct_sorted(set);
    poll_stop(stop);
  }

  InternedInput input;
  DependencyIndex index;
  std::vector<AttributeId> set;  // the attributes, sorted, each once
};

bool has_multivalued(const std::vector<Dependency>& dependencies) {
  return std::any_of(dependencies.begin(), dependencies.end(),
                     [](const Dependency& d) { return d.kind == DependencyKind::mvd; });
}

// Equivalence and projections are questions about functional dependencies.
void check_functional(const std::vector<Dependency>& dependencies, const char* what) {
  // Both callers run this before interning anything. The caller's name goes into the message, as
  // in "fdpreserve: equivalent takes functional dependencies alone".
  if (has_multivalued(dependencies)) {
    throw std::invalid_argument(std::string("fdpreserve: ") + what +
                                " takes functional dependencies alone");
  }
}

// The closure under both kinds over every name of `input`, when it has
// multivalued dependencies.
struct Mixed {
  // The mixed closure is built on fds, so fds must stay declared before it: declaration order, not
  // the order of this list, decides which is made first.
  explicit Mixed(const InternedInput& input)
      : fds(core::functional_index(input)),
        mixed(fds, input.mvd_lhs, input.mvd_rhs, input.attribute_count()) {}
  DependencyIndex fds;
  MixedClosure mixed;
};

// Whether the closure of `lhs` under `closure`'s index holds all of `rhs`.
bool reaches_all(ClosureComputer& closure, std::span<const AttributeId> lhs,
                 std::span<const AttributeId> rhs, Poll& poll) {
  // The closure must be run before holds is asked, since holds answers for the left side just run.
  // One computer can thus serve many left sides in turn, as in equivalent. An empty right side is
  // always reached.
  closure.run(
      lhs, [&](std::uint32_t) { poll(); }, [](AttributeId) { return true; });
  return std::all_of(rhs.begin(), rhs.end(), [&](AttributeId a) { return closure.holds(a); });
}

// The dependencies of `input` from `begin` to `end`, indexed.
DependencyIndex indexed(const InternedInput& input, std::size_t begin, std::size_t end) {
  // The range is half open: begin is included, end is not. The index is sized by the attribute
  // count of the whole input, not of the range, so left sides from outside the range can still be
  // run against it.
  IdLists lhs;
  IdLists rhs;
  for (std::size_t d = begin; d < end; ++d) {
    lhs.add_list(input.lhs[d]);
    rhs.add_list(input.rhs[d]);
  }
  return DependencyIndex(lhs, rhs, input.attribute_count());
}

}  // namespace

Names closure(const Names& attributes, const std::vector<Dependency>& dependencies,
              const std::atomic<bool>* stop) {
  return stoppable([&] {
    Question question(attributes, dependencies, stop);
    const std::size_t n = question.input.attribute_count();
    // One multivalued dependency is enough to need the mixed closure, as both kinds together can
    // imply functional dependencies that the functional ones alone do not. The index inside
    // question is left aside here.
    if (question.input.mvd_lhs.size() > 0) {
      Mixed mixed(question.input);
      return names_of(question.input, core::mixed_closure(mixed.mixed, question.set));
    }
    ClosureComputer closure(question.index, n);
    Poll poll(stop);
    closure.run(
        question.set, [&](std::uint32_t) { poll(); }, [](AttributeId) { return true; });
    std::vector<AttributeId> reached;
    // Going through the ids in ascending order gives the result in id order, the starting
    // attributes included. For {A} with A->B, B->C and D->E it is A, B and C; D and E have ids as
    // well, but the closure does not hold them.
    for (AttributeId a = 0; a < n; ++a) {
      if (closure.holds(a)) reached.push_back(a);
    }
    return names_of(question.input, reached);
  });
}

bool implies(const std::vector<Dependency>& dependencies, const Dependency& dependency,
             const std::atomic<bool>* stop) {
  // If either side of the question is multivalued, the general overload answers, with no
  // attributes beyond those named in the dependencies. Otherwise one plain closure settles it:
  // A->B and B->C imply A->C because the closure of {A} holds C.
  if (dependency.kind == DependencyKind::mvd || has_multivalued(dependencies)) {
    return implies(dependencies, dependency, Names(), stop);
  }
  return stoppable([&] {
    // The sides of `dependency` interned as two sub-schemas, so that the
    // dependencies are not copied.
    const InternedInput input = intern_names({dependency.lhs, dependency.rhs}, dependencies, stop);
    const DependencyIndex index = indexed(input, 0, dependencies.size());
    poll_stop(stop);
    ClosureComputer closure(index, input.attribute_count());
    Poll poll(stop);
    return reaches_all(closure, input.schemas[0], input.schemas[1], poll);
  });
}

bool implies(const std::vector<Dependency>& dependencies, const Dependency& dependency,
             const Names& attributes, const std::atomic<bool>* stop) {
  return stoppable([&] {
    // R: the attributes and every name of the dependencies and of `dependency`.
    const InternedInput input =
        intern_names({dependency.lhs, dependency.rhs, attributes}, dependencies, stop);
    // Each interned name counts as part of R, and for a multivalued dependency the answer can turn
    // on that. With no dependencies given, A->>B holds when R is {A, B}, but not once attributes
    // adds C. The left side is sub-schema 0 and the right side is sub-schema 1; the third list
    // only widens R.
    Mixed mixed(input);
    poll_stop(stop);
    return dependency.kind == DependencyKind::mvd
               ? core::implies_multivalued(mixed.mixed, input.schemas[0], input.schemas[1])
               : core::implies_functional(mixed.mixed, input.schemas[0], input.schemas[1]);
  });
}

std::vector<Names> dependency_basis(const Names& x, const std::vector<Dependency>& dependencies,
                                    const Names& attributes, const std::atomic<bool>* stop) {
  return stoppable([&] {
    const InternedInput input = intern_names({x, attributes}, dependencies, stop);
    Mixed mixed(input);
    poll_stop(stop);
    // Only x, interned as sub-schema 0, is the set whose basis is taken; the attributes in the
    // second list merely widen R.
    return name_lists(input, core::dependency_basis(mixed.mixed, input.schemas[0]));
  });
}

bool equivalent(const std::vector<Dependency>& dependencies, const std::vector<Dependency>& other,
                const std::atomic<bool>* stop) {
  check_functional(dependencies, "equivalent");
  check_functional(other, "equivalent");
  return stoppable([&] {
    std::vector<Dependency> all = dependencies;
    all.insert(all.end(), other.begin(), other.end());
    poll_stop(stop);
    // Both sets are interned together, so that a name has the same id in each and a left side of
    // one can be run against the index of the other.
    const InternedInput input = intern_names({}, all, stop);
    Poll poll(stop);
    // Each part implies every dependency of the other.
    auto implies_range = [&](std::size_t begin, std::size_t end, std::size_t check_begin,
                             std::size_t check_end) {
      poll_stop(stop);
      const DependencyIndex index = indexed(input, begin, end);
      ClosureComputer closure(index, input.attribute_count());
      for (std::size_t d = check_begin; d < check_end; ++d) {
        poll();
        if (!reaches_all(closure, input.lhs[d], input.rhs[d], poll)) return false;
      }
      return true;
    };
    const std::size_t split = dependencies.size();
    // With 2 dependencies against 3, the first call indexes 0 to 2 and checks 2 to 5, and the
    // second does the reverse. The second is skipped when the first fails. Two empty sets are
    // equivalent, as neither loop finds anything to check.
    return implies_range(0, split, split, all.size()) && implies_range(split, all.size(), 0, split);
  });
}

Projection project(const std::vector<Dependency>& dependencies, const Names& attributes,
                   const Work& work) {
  check_functional(dependencies, "project");
  WorkBudget budget{work.budget, 0, work.stop};
  const Question question =
      stoppable([&] { return Question(attributes, dependencies, work.stop); });
  const MinimalCover cover = stoppable([&] {
    const DependencyIndex implying = implying_subset(question.input, work.stop);
    // This is the four-argument overload, not the two-argument minimal_cover below, which itself
    // calls project.
    return minimal_cover(question.input, question.set, implying, budget);
  });
  Projection result;
  // The caller must look at this flag before taking the dependencies as the whole projection.
  result.complete = cover.complete;
  const DependencyLists& lists = cover.dependencies;
  result.dependencies.reserve(lists.size());
  for (std::size_t d = 0; d < lists.size(); ++d) {
    result.dependencies.push_back(Dependency{
        names_of(question.input, lists.lhs[d]), names_of(question.input, lists.rhs[d]), {}});
  }
  return result;
}

std::vector<Dependency> minimal_cover(const std::vector<Dependency>& dependencies,
                                      const std::atomic<bool>* stop) {
  // Names that occur in several dependencies are gathered repeatedly here; Question sorts them and
  // drops the repeats.
  Names all;
  for (const Dependency& dependency : dependencies) {
    all.insert(all.end(), dependency.lhs.begin(), dependency.lhs.end());
    all.insert(all.end(), dependency.rhs.begin(), dependency.rhs.end());
  }
  // Every name is in R, so nothing needs projecting and no budget is spent.
  return project(dependencies, all, Work{kDefaultBudget, stop}).dependencies;
}

Keys keys(const Names& attributes, const std::vector<Dependency>& dependencies, const Work& work) {
  const Question question =
      stoppable([&] { return Question(attributes, dependencies, work.stop); });
  WorkBudget budget{work.budget, 0, work.stop};
  return keys_of(question.input, stoppable([&] {
                   // Keys are sought within question.set, while the closure runs over all interned
                   // names. For {A, B, C} with A->B and B->C the only key is {A}. The mixed object
                   // must live until all_keys returns, as the closure it works with belongs to it.
                   if (question.input.mvd_lhs.size() > 0) {
                     Mixed mixed(question.input);
                     return all_keys(question.set, mixed.mixed.closure(), budget);
                   }
                   const DependencyIndex implying = implying_subset(question.input, work.stop);
                   ClosureComputer closure(implying, question.input.attribute_count());
                   return all_keys(question.set, closure, budget);
                 }));
}

FormVerdict normal_form(const Names& attributes, const std::vector<Dependency>& dependencies,
                        const Work& work) {
  const Question question =
      stoppable([&] { return Question(attributes, dependencies, work.stop); });
  WorkBudget budget{work.budget, 0, work.stop};
  return verdict_of(question.input, stoppable([&] {
                      if (question.input.mvd_lhs.size() > 0) {
                        Mixed mixed(question.input);
                        core::FormVerdict verdict =
                            core::normal_form(question.set, mixed.mixed.closure(), budget);
                        // The search for fourth normal form starts from the full budget again,
                        // whatever the first search used, so one call may spend up to twice
                        // work.budget.
                        WorkBudget fourth{work.budget, 0, work.stop};
                        // This adds to the verdict that core::normal_form has just made, so the
                        // two steps cannot change places.
                        core::add_fourth_form(question.set, mixed.mixed, fourth, verdict);
                        return verdict;
                      }
                      const DependencyIndex implying = implying_subset(question.input, work.stop);
                      ClosureComputer closure(implying, question.input.attribute_count());
                      return core::normal_form(question.set, closure, budget);
                    }));
}

}  // namespace fdpreserve
