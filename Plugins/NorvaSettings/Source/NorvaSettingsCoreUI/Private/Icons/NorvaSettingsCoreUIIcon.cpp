/*
 * Exposes the Slate icon as a UMG widget whose size, color and override picture come from the
 * theme. The setters refresh only when their value really changed, and RefreshIcon pushes the
 * whole state to the Slate widget in one go. RebuildWidget binds that same method to theme
 * changes; the binding is dropped on release and again in the destructor.
 */
#include "Icons/NorvaSettingsCoreUIIcon.h"

#include "Icons/SNorvaSettingsCoreUIIcon.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

UNorvaSettingsCoreUIIcon::~UNorvaSettingsCoreUIIcon() { ThemeBinding.Unbind(); }

TSharedRef<SWidget> UNorvaSettingsCoreUIIcon::RebuildWidget()
{
	MyIcon = SNew(SNorvaSettingsCoreUIIcon);
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIIcon::RefreshIcon);
	return MyIcon.ToSharedRef();
}

void UNorvaSettingsCoreUIIcon::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	RefreshIcon();
}

void UNorvaSettingsCoreUIIcon::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	ThemeBinding.Unbind();
	MyIcon.Reset();
}

void UNorvaSettingsCoreUIIcon::SetIcon(ENorvaSettingsCoreUIIcon InIcon)
{
	if (NorvaSettingsCoreUI::SetIfChanged(Icon, InIcon))
	{
		RefreshIcon();
	}
}

void UNorvaSettingsCoreUIIcon::SetColorRole(ENorvaSettingsCoreUIColorRole InRole)
{
	if (NorvaSettingsCoreUI::SetIfChanged(ColorRole, InRole))
	{
		RefreshIcon();
	}
}

void UNorvaSettingsCoreUIIcon::SetSize(float InSize)
{
	if (NorvaSettingsCoreUI::SetClampedIfMoved(Size, FMath::Max(InSize, 0.f), 1e-8f))
	{
		RefreshIcon();
	}
}

void UNorvaSettingsCoreUIIcon::SetColorOpacity(float InOpacity)
{
	if (NorvaSettingsCoreUI::SetClampedIfMoved(ColorOpacity, FMath::Clamp(InOpacity, 0.f, 1.f), 1e-8f))
	{
		RefreshIcon();
	}
}

void UNorvaSettingsCoreUIIcon::RefreshIcon()
{
	ThemeBinding.MarkCurrent();
	// Setters may run before the Slate widget is built; the values wait in the properties until a
	// later refresh.
	if (!MyIcon)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
	MyIcon->SetIcon(Icon);
	// A size of 0 means the theme's icon size. Density scales either one: 20 at a density of 1.5
	// gives 30.
	MyIcon->SetSize(FMath::Max((Size > 0.f ? Size : View.GetSizes().IconSize) * View.DensityScale, 0.f));
	MyIcon->SetColor(View.GetColorWithOpacity(ColorRole, ColorOpacity));
	// An override entry without a resource object is ignored, which leaves the drawn shape in
	// place.
	const FSlateBrush* Override = View.Theme ? View.Theme->IconOverrides.Find(Icon) : nullptr;
	MyIcon->SetOverrideBrush(Override && Override->GetResourceObject() ? Override : nullptr);
}
