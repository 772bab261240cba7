#pragma once

#include <QString>
#include <optional>

#include "config/notify_back.h"

// Settings of one installation: server addresses, OAuth client credentials, the SMTP
// server and its default sender, the helper programs' application key and the fixed tax
// code of the e-invoice test draft. Read from one JSON file (by default
// "installation.json" in the data folder); never built into the program.
namespace InstallSettings {

// Keys of the installation file.
inline constexpr auto kPosApiBaseUrl = "pos_api_base_url";
inline constexpr auto kAccountServerUrl = "account_server_url";
inline constexpr auto kAccountClientId = "account_client_id";
inline constexpr auto kAccountClientSecret = "account_client_secret";
inline constexpr auto kCommunityServerUrl = "community_server_url";
inline constexpr auto kCommunityClientId = "community_client_id";
inline constexpr auto kCommunityClientSecret = "community_client_secret";
inline constexpr auto kFileServerUrl = "file_server_url";
inline constexpr auto kFileClientId = "file_client_id";
inline constexpr auto kFileClientSecret = "file_client_secret";
inline constexpr auto kEinvoiceApiUrl = "einvoice_api_url";
inline constexpr auto kEinvoicePortalUrl = "einvoice_portal_url";
inline constexpr auto kEinvoiceTestTaxCode = "einvoice_test_tax_code";
// The invoice series (six characters) of the provider account of the test tax code.
inline constexpr auto kEinvoiceTestInvoiceSeries = "einvoice_test_invoice_series";
// The portal account number shown in the account screen's draft-page caption.
inline constexpr auto kEinvoicePortalAccount = "einvoice_portal_account";
// The seller's province and web site, sent with every issued e-invoice.
inline constexpr auto kEinvoiceSellerCityName = "einvoice_seller_city_name";
inline constexpr auto kEinvoiceSellerWebsite = "einvoice_seller_website";
inline constexpr auto kSmtpHost = "smtp_host";
inline constexpr auto kSmtpPort = "smtp_port";
inline constexpr auto kSmtpDefaultUsername = "smtp_default_username";
inline constexpr auto kSmtpDefaultPassword = "smtp_default_password";
inline constexpr auto kSmtpCaFile = "smtp_ca_file";
inline constexpr auto kHelperAppKey = "helper_app_key";
// The shop-tool maker's own Android apps, kept when a phone is cleaned (comma-separated).
inline constexpr auto kPhoneToolsKeepApps = "phone_tools_keep_apps";

// Tests (and the host, from its data folder) choose the file; it is read on first use
// after each call.
void setFilePath(const QString& path);
QString filePath();
// Rereads the file now.
void reload();

// The value, or nothing when the file lacks it or holds an empty text.
std::optional<QString> value(const char* key);
QString valueOr(const char* key, const QString& fallback);
// The text shown where a needed value is missing.
QString missingMessage(const char* key);
// A failed result naming the missing value, for operations that cannot go on.
NotifyBack missing(const char* key);

}  // namespace InstallSettings
