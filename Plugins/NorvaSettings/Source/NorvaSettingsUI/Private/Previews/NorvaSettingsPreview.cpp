#include "Previews/NorvaSettingsPreview.h"

#include "Subsystems/NorvaSettingsSubsystem.h"

UNorvaSettingsPreview::UNorvaSettingsPreview()
{
	SetIsFocusable(false);
	SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UNorvaSettingsPreview::RefreshPreview()
{
	NativeRefreshPreview();
	ReceiveRefreshPreview();
}

void UNorvaSettingsPreview::NativeConstruct()
{
	// The base binds the theme first, so the refresh sees the density in use.
	Super::NativeConstruct();
	RefreshPreview();
}
