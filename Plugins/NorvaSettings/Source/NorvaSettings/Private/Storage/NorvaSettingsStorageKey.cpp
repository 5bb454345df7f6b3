/*
 * Builds the text that names a storage key's section, and derives the unconfirmed and meta
 * variants of a key as changed copies.
 */
#include "Storage/NorvaSettingsStorageKey.h"

FString FNorvaSettingsStorageKey::GetKeyText() const
{
	if (bProfileList)
	{
		return TEXT("Profiles");
	}
	FString Text;
	if (!ProfileName.IsNone())
	{
		Text = TEXT("Profile.") + ProfileName.ToString();
	}
	else if (bPerPlayer)
	{
		Text = TEXT("Player.") + FString::FromInt(PlayerIndex);
	}
	else
	{
		Text = TEXT("Shared");
	}
	if (bUnconfirmed)
	{
		Text += TEXT(".Unconfirmed");
	}
	if (bMeta)
	{
		Text += TEXT(".Meta");
	}
	return Text;
}

FString FNorvaSettingsStorageKey::GetSectionName() const
{
	return TEXT("NorvaSettings.") + GetKeyText();
}

FNorvaSettingsStorageKey FNorvaSettingsStorageKey::ToUnconfirmed() const
{
	FNorvaSettingsStorageKey Copy = *this;
	Copy.bUnconfirmed = true;
	return Copy;
}

FNorvaSettingsStorageKey FNorvaSettingsStorageKey::ToMeta() const
{
	FNorvaSettingsStorageKey Copy = *this;
	// Cleared so that a key and its unconfirmed twin share one meta key: Player.0.Unconfirmed
	// gives Player.0.Meta.
	Copy.bUnconfirmed = false;
	Copy.bMeta = true;
	return Copy;
}
