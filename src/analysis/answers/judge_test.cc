// Answers checked through the library on generated exercises: answers right
// in several ways and answers made wrong one property at a time, each
// verdict against the definitions computed by the brute-force reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/reference/answers_by_definition.h"
#include "analysis/reference/design_by_definition.h"
#include "analysis/reference/random_input.h"
#include "fdpreserve/fdpreserve.h"

namespace fdpreserve::core {
namespace {

using fdpreserve::Notation;

// An exercise of random_form_input with the library's view of it.
struct Exercise {
  SmallInput input;
  fdpreserve::Decomposition decomposition;
  DesignByDefinition truth;
  NameSet relation;
};

Exercise exercise(std::mt19937& random) {
  Exercise e;
  e.input = random_form_input(random);
  std::vector<fdpreserve::Names> schemas(e.input.decomposition.begin(),
                                         e.input.decomposition.end());
  std::vector<fdpreserve::Dependency> dependencies;
  for (const FunctionalDependency& d : e.input.dependencies)
    dependencies.push_back({d.lhs, d.rhs, std::nullopt});
  e.decomposition = fdpreserve::make_decomposition(schemas, dependencies);
  e.truth = design_by_definition(e.input.decomposition, e.input.dependencies);
  for (const AttributeList& schema : e.input.decomposition)
    e.relation.insert(schema.begin(), schema.end());
  return e;
}

// Names as an answer writes them, in a random order: ABC, or A, B, C.
std::string written(AttributeList names, bool letters, std::mt19937& random) {
  std::shuffle(names.begin(), names.end(), random);
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && !letters) text += ", ";
    text += names[i];
  }
  return text;
}

std::string written(const DependencySet& dependencies, bool letters, std::mt19937& random) {
  std::string text;
  for (const FunctionalDependency& d : dependencies) {
    if (!text.empty()) text += "; ";
    text += written(d.lhs, letters, random) + " -> " + written(d.rhs, letters, random);
  }
  return text;
}

std::string written_sets(const std::vector<AttributeList>& sets, bool letters,
                         std::mt19937& random) {
  std::string text;
  for (const AttributeList& set : sets) {
    if (!text.empty()) text += "; ";
    text += written(set, letters, random);
  }
  return text;
}

// The verdict on the one answer of `line`.
fdpreserve::Verdict verdict(const Exercise& e, const std::string& line, bool letters) {
  fdpreserve::CheckOptions options;
  options.notation = letters ? Notation::letters : Notation::standard;
  const fdpreserve::Check check = fdpreserve::check(e.decomposition, line + "\n", options);
  EXPECT_EQ(check.total(), 1U) << line;
  if (check.total() != 1) return fdpreserve::Verdict::unreadable;
  const fdpreserve::Answer& answer = check.answers[0];
  EXPECT_EQ(answer.verdict == fdpreserve::Verdict::right, !answer.reason.has_value()) << line;
  return answer.verdict;
}

// Tallies of the verdicts, so that the test shows it met both.
struct Tally {
  std::map<std::string, std::size_t> right;
  std::map<std::string, std::size_t> wrong;

  void expect(const Exercise& e, const std::string& question, const std::string& answer,
              bool letters, bool right_by_definition) {
    const std::string line = question + ": " + answer;
    const fdpreserve::Verdict got = verdict(e, line, letters);
    EXPECT_NE(got, fdpreserve::Verdict::unreadable) << line;
    EXPECT_EQ(got == fdpreserve::Verdict::right, right_by_definition)
        << line << "\n"
        << fdpreserve::input_text(e.decomposition);
    ++(right_by_definition ? right : wrong)[question];
  }
};

// A minimal cover made by the definition in an order of its own: split,
// then names of left sides and dependencies dropped while the rest still
// implies everything.
DependencySet cover_in_order(const DependencySet& dependencies, std::mt19937& random) {
  std::vector<NameDependency> split;
  for (const NameDependency& d : as_name_sets(dependencies)) {
    for (const Attribute& a : d.rhs) {
      if (d.lhs.count(a) == 0) split.push_back({d.lhs, {a}});
    }
  }
  const std::vector<NameDependency> all = split;
  std::shuffle(split.begin(), split.end(), random);
  for (NameDependency& d : split) {
    AttributeList names(d.lhs.begin(), d.lhs.end());
    std::shuffle(names.begin(), names.end(), random);
    for (const Attribute& b : names) {
      NameSet fewer = d.lhs;
      fewer.erase(b);
      if (closure_by_fixpoint(fewer, all).count(*d.rhs.begin()) != 0) d.lhs = fewer;
    }
  }
  for (std::size_t i = split.size(); i-- > 0;) {
    std::vector<NameDependency> others = split;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    if (closure_by_fixpoint(split[i].lhs, others).count(*split[i].rhs.begin()) != 0) {
      split = std::move(others);
    }
  }
  DependencySet cover;
  for (const NameDependency& d : split) {
    cover.push_back(
        {AttributeList(d.lhs.begin(), d.lhs.end()), AttributeList(d.rhs.begin(), d.rhs.end()), 0});
  }
  return cover;
}

// The same with the right sides of each left side merged.
DependencySet merged(const DependencySet& cover) {
  std::map<AttributeList, AttributeList> by_lhs;
  for (const FunctionalDependency& d : cover) {
    AttributeList& rhs = by_lhs[d.lhs];
    rhs.insert(rhs.end(), d.rhs.begin(), d.rhs.end());
  }
  DependencySet out;
  for (const auto& [lhs, rhs] : by_lhs)
    out.push_back({lhs, rhs, 0});
  return out;
}

// Covers made wrong one property at a time (some may still be right: the
// reference decides).
std::vector<DependencySet> broken_covers(const DependencySet& cover, const NameSet& names,
                                         std::mt19937& random) {
  std::vector<DependencySet> out;
  if (cover.empty()) return out;
  const std::size_t i = random() % cover.size();
  DependencySet dropped = cover;
  dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(i));
  out.push_back(dropped);  // not equivalent
  DependencySet twice = cover;
  twice.push_back(cover[i]);
  out.push_back(twice);  // redundant
  const AttributeList pool(names.begin(), names.end());
  DependencySet wider = cover;
  wider[i].lhs.push_back(pool[random() % pool.size()]);
  out.push_back(wider);  // an extraneous name, or the same
  DependencySet other = cover;
  other[i].rhs = {pool[random() % pool.size()]};
  out.push_back(other);  // another right side
  DependencySet half = merged(cover);
  half.push_back(cover[i]);
  out.push_back(half);  // a left side twice beside a merged right side
  return out;
}

TEST(CheckAnswers, VerdictsAgreeWithTheDefinitions) {
  std::mt19937 random(2718);
  Tally tally;
  std::size_t other_covers = 0;
  std::size_t other_designs = 0;
  for (int round = 0; round < 120; ++round) {
    const Exercise e = exercise(random);
    const bool letters = round % 2 == 1;
    const DependencySet& f = e.input.dependencies;
    // Letters write no empty side.
    const bool writable = !letters || std::none_of(f.begin(), f.end(), [](const auto& d) {
      return d.lhs.empty() || d.rhs.empty();
    });
    for (bool yes : {true, false}) {
      tally.expect(e, "preserving", yes ? "yes" : "nem", letters, yes == e.truth.preserving);
      tally.expect(e, "lossless", yes ? "igen" : "no", letters, yes == e.truth.lossless);
    }
    for (std::size_t s = 0; s < e.input.decomposition.size(); ++s) {
      for (const char* form : {"1NF", "2nf", "3NF", "BCNF"}) {
        tally.expect(
            e, "form " + std::to_string(s + 1), form, letters,
            fdpreserve::form_named(form) == static_cast<fdpreserve::NormalForm>(e.truth.forms[s]));
      }
    }

    // Keys: all of them in any order; one left out; one widened; a part.
    std::vector<AttributeList> keys;
    for (const NameSet& key : e.truth.keys_of_r)
      keys.emplace_back(key.begin(), key.end());
    std::shuffle(keys.begin(), keys.end(), random);
    std::vector<std::vector<AttributeList>> key_answers = {keys};
    std::vector<AttributeList> fewer(keys.begin() + 1, keys.end());
    key_answers.push_back(fewer);
    std::vector<AttributeList> wider = keys;
    for (const Attribute& a : e.relation) {
      if (std::find(wider[0].begin(), wider[0].end(), a) == wider[0].end()) {
        wider[0].push_back(a);
        break;
      }
    }
    key_answers.push_back(wider);
    std::vector<AttributeList> part = keys;
    if (part[0].size() > 1) part[0].pop_back();
    key_answers.push_back(part);
    for (const std::vector<AttributeList>& answer : key_answers) {
      std::set<NameSet> given;
      for (const AttributeList& key : answer)
        given.emplace(key.begin(), key.end());
      const std::set<NameSet> truth(e.truth.keys_of_r.begin(), e.truth.keys_of_r.end());
      tally.expect(e, "keys", written_sets(answer, letters, random), letters, given == truth);
    }
    if (!writable) continue;

    // Lost: exactly the lost ones, in any order and twice over; one fewer;
    // one preserved; one that is no dependency of the input.
    DependencySet lost;
    DependencySet kept;
    for (std::size_t d = 0; d < f.size(); ++d)
      (e.truth.statuses[d] == DependencyStatus::lost ? lost : kept).push_back(f[d]);
    std::vector<DependencySet> lost_answers = {lost};
    DependencySet doubled = lost;
    doubled.insert(doubled.end(), lost.begin(), lost.end());
    std::shuffle(doubled.begin(), doubled.end(), random);
    lost_answers.push_back(doubled);
    if (!lost.empty()) lost_answers.push_back(DependencySet(lost.begin() + 1, lost.end()));
    if (!kept.empty()) {
      DependencySet more = lost;
      more.push_back(kept[0]);
      lost_answers.push_back(more);
    }
    if (!f.empty() && f[0].rhs.size() > 1) {
      DependencySet part_of_one = lost;
      part_of_one.push_back({f[0].lhs, {f[0].rhs[0]}, 0});
      lost_answers.push_back(part_of_one);
    }
    const std::vector<NameDependency> input_sides = as_name_sets(f);
    for (const DependencySet& answer : lost_answers) {
      // Right when each matches an input dependency by its sides as sets,
      // and those are exactly the lost ones.
      bool right = true;
      std::set<std::pair<NameSet, NameSet>> named;
      for (const NameDependency& d : as_name_sets(answer)) {
        right = right &&
                std::any_of(input_sides.begin(), input_sides.end(), [&](const NameDependency& i) {
                  return i.lhs == d.lhs && i.rhs == d.rhs;
                });
        named.emplace(d.lhs, d.rhs);
      }
      std::set<std::pair<NameSet, NameSet>> truth;
      for (const NameDependency& d : as_name_sets(lost))
        truth.emplace(d.lhs, d.rhs);
      tally.expect(e, "lost", answer.empty() ? "none" : written(answer, letters, random), letters,
                   right && named == truth);
    }

    // Cover: the library's, one of the test's own order, merged, and broken.
    NameSet names;
    for (const FunctionalDependency& d : f) {
      names.insert(d.lhs.begin(), d.lhs.end());
      names.insert(d.rhs.begin(), d.rhs.end());
    }
    std::vector<fdpreserve::Dependency> public_f;
    for (const FunctionalDependency& d : f)
      public_f.push_back({d.lhs, d.rhs, std::nullopt});
    DependencySet library_cover;
    for (const fdpreserve::Dependency& d : fdpreserve::minimal_cover(public_f))
      library_cover.push_back({d.lhs, d.rhs, 0});
    const DependencySet own = cover_in_order(f, random);
    std::vector<DependencySet> covers = {library_cover, own, merged(own)};
    for (const DependencySet& broken : broken_covers(own, names, random))
      covers.push_back(broken);
    for (std::size_t c = 0; c < covers.size(); ++c) {
      const bool right = minimal_cover_by_definition(covers[c], f);
      const bool writable_cover =
          !letters || std::none_of(covers[c].begin(), covers[c].end(),
                                   [](const auto& d) { return d.lhs.empty(); });
      if (!writable_cover) continue;
      tally.expect(e, "cover", covers[c].empty() ? "" : written(covers[c], letters, random),
                   letters, right);
      if (c > 0 && right) {
        std::set<std::pair<NameSet, NameSet>> a;
        std::set<std::pair<NameSet, NameSet>> b;
        for (const NameDependency& d : as_name_sets(covers[c]))
          a.emplace(d.lhs, d.rhs);
        for (const NameDependency& d : as_name_sets(library_cover))
          b.emplace(d.lhs, d.rhs);
        other_covers += a != b ? 1 : 0;
      }
    }

    // Designs: the library's proposals, their parts in another order, with a
    // key of R added, with a part left out, R whole, and random parts.
    for (fdpreserve::NormalForm goal :
         {fdpreserve::NormalForm::third, fdpreserve::NormalForm::boyce_codd}) {
      const std::string question = goal == fdpreserve::NormalForm::third ? "3nf" : "bcnf";
      const fdpreserve::Proposal proposal = fdpreserve::propose(e.decomposition, goal);
      Decomposition proposed;
      for (const fdpreserve::Names& part : proposal.decomposition().schemas())
        proposed.push_back(part);
      std::vector<Decomposition> designs = {proposed};
      Decomposition turned = proposed;
      std::shuffle(turned.begin(), turned.end(), random);
      if (!keys.empty()) turned.push_back(keys[0]);
      designs.push_back(turned);
      if (proposed.size() > 1) designs.emplace_back(proposed.begin() + 1, proposed.end());
      designs.push_back({AttributeList(e.relation.begin(), e.relation.end())});
      const AttributeList pool(e.relation.begin(), e.relation.end());
      for (int r = 0; r < 2; ++r) {
        Decomposition random_parts(2 + random() % 2);
        for (const Attribute& a : pool)
          random_parts[random() % random_parts.size()].push_back(a);
        for (AttributeList& p : random_parts)
          p.push_back(pool[random() % pool.size()]);
        designs.push_back(random_parts);
      }
      for (const Decomposition& design : designs) {
        const bool right = design_by_definition_right(design, e.input.decomposition, f,
                                                      static_cast<NormalForm>(goal));
        tally.expect(e, question, written_sets(design, letters, random), letters, right);
        if (right && design != proposed) ++other_designs;
      }
    }
  }
  for (const char* question :
       {"preserving", "lossless", "keys", "lost", "cover", "3nf", "bcnf", "form 1"}) {
    EXPECT_GE(tally.right[question], 20U) << question;
    EXPECT_GE(tally.wrong[question], 20U) << question;
  }
  // Right answers that differ from the library's own cover and proposals.
  EXPECT_GE(other_covers, 20U);
  EXPECT_GE(other_designs, 50U);
}

}  // namespace
}  // namespace fdpreserve::core
