/*
 * Streams the keys, the forms and the design verdicts of an analysis through the JsonWriter's
 * output. The forms writer ends by calling the design writer, which writes a bare value so that it
 * can also be used alone.
 */
#include "formats/json_forms.h"

namespace fdpreserve::formats {
using namespace core;

void write_design_json(JsonWriter& json, const Analysis& analysis) {
  const std::optional<bool>& lossless = analysis.lossless.chase.lossless;
  json.out() << "{\"lossless\": " << (lossless ? json_boolean(*lossless) : "null")
             << ", \"lossless_decided\": " << json_boolean(analysis.lossless.chase.decided)
             << ", \"preserving\": " << json_boolean(analysis.preservation.preserving)
             << ", \"lowest_form\": \"" << form_name(analysis.forms.lowest)
             << "\", \"lowest_form_decided\": " << json_boolean(analysis.forms.lowest_decided)
             << '}';
}

void write_forms_json(JsonWriter& json, const Analysis& analysis) {
  const DesignForms& forms = analysis.forms;
  Output& o = json.out();
  o << ",\n \"keys\": {\"of_r\": ";
  json.name_lists(forms.keys_of_r.keys);
  o << ", \"complete\": " << json_boolean(forms.keys_of_r.complete) << ", \"prime\": ";
  json.names(forms.keys_of_r.prime);
  o << ", \"prime_complete\": " << json_boolean(forms.keys_of_r.prime_complete())
    << "},\n \"forms\": [";
  for (std::size_t s = 0; s < forms.forms.size(); ++s) {
    const FormVerdict& v = forms.forms[s];
    o << (s > 0 ? ",\n  " : "\n  ") << "{\"form\": \"" << form_name(v.form)
      << "\", \"decided\": " << json_boolean(v.decided) << ", \"keys\": ";
    json.name_lists(v.keys.keys);
    o << ", \"keys_complete\": " << json_boolean(v.keys.complete) << ", \"violation\": ";
    // A functional violation is written in preference to a multivalued one; null means that
    // neither is recorded.
    if (v.violation) {
      o << "{\"lhs\": ";
      json.names(v.violation->lhs);
      o << ", \"rhs\": ";
      json.names(std::span<const AttributeId>(&v.violation->rhs, 1));
      o << ", \"key\": ";
      // Only a first normal form violation involves a key, the one its left side is part of.
      if (v.form == NormalForm::first) {
        json.names(v.violation->key);
      } else {
        o << "null";
      }
      // The kind is added only when the input has multivalued dependencies; both branches close
      // the violation object.
      o << (json.multivalued() ? ", \"kind\": \"fd\"}" : "}");
    } else if (v.multivalued_violation) {
      o << "{\"lhs\": ";
      json.names(v.multivalued_violation->lhs);
      o << ", \"rhs\": ";
      // Here the right side is already a list of names, so it needs no one-element span.
      json.names(v.multivalued_violation->rhs);
      o << ", \"key\": null, \"kind\": \"mvd\"}";
    } else {
      o << "null";
    }
    o << '}';
  }
  o << "],\n \"design\": ";
  write_design_json(json, analysis);
}

}  // namespace fdpreserve::formats
