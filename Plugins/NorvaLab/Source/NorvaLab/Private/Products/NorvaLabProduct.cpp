/*
 * Default behaviour for products and extensions, so that a subclass overrides only what it offers.
 * The ids and the product's display name are required: their defaults log an error and return an
 * empty value, while the other hooks quietly do nothing. Only the progress text does real work, by
 * asking the player's guide.
 */
#include "Products/NorvaLabProduct.h"

#include "Guide/NorvaLabGuideSubsystem.h"
#include "NorvaLab.h"

namespace
{
// The engine's pure-virtual macro stops the program; a product that forgot an
// override should only be told, and the showcase goes on without the answer.
void ReportMissingOverride(const TCHAR* Function)
{
	UE_LOG(LogNorvaLab, Error, "Pure virtual not implemented (%s)", Function);
}
} // namespace

FName UNorvaLabProduct::GetProductId() const
{
	// Logged on each call, not once. Products without an override all share the id NAME_None and
	// cannot be told apart by it.
	ReportMissingOverride(TEXT("UNorvaLabProduct::GetProductId"));
	return NAME_None;
}

FText UNorvaLabProduct::GetDisplayName() const
{
	ReportMissingOverride(TEXT("UNorvaLabProduct::GetDisplayName"));
	return FText::GetEmpty();
}

FText UNorvaLabProduct::GetPitch() const { return FText::GetEmpty(); }

FText UNorvaLabProduct::GetProgressText(const UObject* PlayerContext) const
{
	// The tour's progress for this product comes from the player's guide; without one there is nothing to say.
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(PlayerContext);
	// GetProductId is virtual, so the guide is asked with the subclass's id. A product that lacks
	// one logs the error here too.
	return Guide ? Guide->GetProductProgressText(GetProductId()) : FText::GetEmpty();
}

FName UNorvaLabProduct::GetCategory() const { return NAME_None; }
int32 UNorvaLabProduct::GetSortOrder() const { return 0; }
bool UNorvaLabProduct::IsTestProduct() const { return false; }
// The array is shared with other contributors: an override should append to it and leave the
// entries already there.
void UNorvaLabProduct::AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const {}
void UNorvaLabProduct::RunMenuEntry(FName EntryId, ULocalPlayer* Player) {}
void UNorvaLabProduct::AddInputContexts(TArray<TSoftObjectPtr<UInputMappingContext>>& InOutContexts) const {}
TSoftObjectPtr<UWorld> UNorvaLabProduct::GetBackdrop() const { return TSoftObjectPtr<UWorld>(); }
TSoftObjectPtr<UNorvaLabFootstepSet> UNorvaLabProduct::GetFootstepSet() const { return TSoftObjectPtr<UNorvaLabFootstepSet>(); }

bool UNorvaLabProduct::RunFirstLaunch(ULocalPlayer* Player, FNorvaLabOnFirstLaunchDone OnDone)
{
	// Nothing to run: the completion is dropped, never executed.
	return false;
}

void UNorvaLabProduct::AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters) {}
void UNorvaLabProduct::HandleChapterStarted(ULocalPlayer* Player, FName ChapterId) {}
void UNorvaLabProduct::GetChapterChanges(ULocalPlayer* Player, FName ChapterId, TArray<FText>& InOutChanges) {}
TSubclassOf<UNorvaLabCardSource> UNorvaLabProduct::GetCardSourceClass() const { return nullptr; }
TSubclassOf<UUserWidget> UNorvaLabProduct::GetTesterPanelClass() const { return nullptr; }
bool UNorvaLabProduct::IsProductScreen(const UNorvaSettingsCoreUIScreen* Screen) const { return false; }
// OutSetting is left as it was passed in, so it may be read only after a true result.
bool UNorvaLabProduct::GetFocusedSetting(ULocalPlayer* Player, FNorvaLabFocusedSetting& OutSetting) const { return false; }
// False means no comparison was started; EndCompare has nothing to undo by default.
bool UNorvaLabProduct::BeginCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText) { return false; }
void UNorvaLabProduct::EndCompare(ULocalPlayer* Player, FName SettingTag, const FString& ValueText) {}
// SaveValues and RestoreValues belong together. A product that writes values into the map must
// override both, since the default restore ignores what it is given.
void UNorvaLabProduct::SaveValues(ULocalPlayer* Player, TMap<FName, FString>& OutValues) const {}
void UNorvaLabProduct::GetShowcaseSettings(ULocalPlayer* Player, TArray<FNorvaLabFocusedSetting>& InOutSettings) const {}
void UNorvaLabProduct::RestoreValues(ULocalPlayer* Player, const TMap<FName, FString>& Values) {}

// The extension's one required override; a missing one is reported in the same way as for
// products.
FName UNorvaLabExtension::GetExtensionId() const
{
	ReportMissingOverride(TEXT("UNorvaLabExtension::GetExtensionId"));
	return NAME_None;
}

// The hooks from here on mirror the product's and contribute nothing until overridden.
void UNorvaLabExtension::AddMenuEntries(TArray<FNorvaLabProductEntry>& InOutEntries) const {}
void UNorvaLabExtension::RunMenuEntry(FName EntryId, ULocalPlayer* Player) {}
bool UNorvaLabExtension::IsExtensionScreen(const UNorvaSettingsCoreUIScreen* Screen) const { return false; }
void UNorvaLabExtension::AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters) {}
