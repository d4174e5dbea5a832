/*
 * Holds the fixed table of country and region codes behind the picker. The dropdown filters this
 * list and keeps its order, so the order here is the order in the menu.
 */
#include "country_picker/country.hpp"

const std::vector<Country>& countryList() {
  // Built by the lambda on the first call; the language guarantees that this happens once, even
  // with several threads. Later calls return the same list, so references to it stay valid while
  // the program runs.
  static const std::vector<Country> list = [] {
    std::vector<Country> countries;
    // Codes must be upper case, since the dropdown raises the requested code to upper case and
    // then compares exactly. A code entered twice would appear twice in the menu. Parts of the
    // United Kingdom have longer codes, such as "GB-ENG", beside "GB", so code must not assume two
    // letters.
    for (const char* code :
         {"AF", "AL", "DZ", "AS", "AD", "AO", "AI",     "AQ",     "AG", "AR",     "AM", "AW",
          "AU", "AT", "AZ", "BS", "BH", "BD", "BB",     "BY",     "BE", "BZ",     "BJ", "BM",
          "BT", "BO", "BA", "BW", "BV", "BR", "IO",     "BN",     "BG", "BF",     "BI", "KH",
          "CM", "CA", "CV", "BQ", "KY", "CF", "TD",     "CL",     "CN", "CX",     "CC", "CO",
          "KM", "CG", "CD", "CK", "CR", "HR", "CU",     "CW",     "CY", "CZ",     "CI", "DK",
          "DJ", "DM", "DO", "EC", "EG", "SV", "GB-ENG", "GQ",     "ER", "EE",     "ET", "FK",
          "FO", "FJ", "FI", "FR", "GF", "PF", "TF",     "GA",     "GM", "GE",     "DE", "GH",
          "GI", "GR", "GL", "GD", "GP", "GU", "GT",     "GG",     "GN", "GW",     "GY", "HT",
          "HM", "VA", "HN", "HK", "HU", "IC", "IS",     "IN",     "ID", "IR",     "IQ", "IE",
          "IM", "IL", "IT", "JM", "JP", "JE", "JO",     "KZ",     "KE", "KI",     "KP", "KR",
          "XK", "KW", "KG", "LA", "LV", "LB", "LS",     "LR",     "LY", "LI",     "LT", "LU",
          "MO", "MK", "MG", "MW", "MY", "MV", "ML",     "MT",     "MH", "MQ",     "MR", "MU",
          "YT", "MX", "FM", "MD", "MC", "MN", "ME",     "MS",     "MA", "MZ",     "MM", "NA",
          "NR", "NP", "NL", "AN", "NC", "NZ", "NI",     "NE",     "NG", "NU",     "NF", "GB-NIR",
          "MP", "NO", "OM", "PK", "PW", "PS", "PA",     "PG",     "PY", "PE",     "PH", "PN",
          "PL", "PT", "PR", "QA", "RO", "RU", "RW",     "RE",     "BL", "SH",     "KN", "LC",
          "MF", "PM", "VC", "WS", "SM", "ST", "SA",     "GB-SCT", "SN", "RS",     "SC", "SL",
          "SG", "SX", "SK", "SI", "SB", "SO", "ZA",     "GS",     "SS", "ES",     "LK", "SD",
          "SR", "SJ", "SZ", "SE", "CH", "SY", "TW",     "TJ",     "TZ", "TH",     "TL", "TG",
          "TK", "TO", "TT", "TN", "TR", "TM", "TC",     "TV",     "UG", "UA",     "AE", "GB",
          "US", "UY", "UM", "UZ", "VU", "VE", "VN",     "VG",     "VI", "GB-WLS", "WF", "EH",
          "YE", "ZM", "ZW", "AX"}) {
      countries.push_back(Country{code});
    }
    return countries;
  }();
  return list;
}
