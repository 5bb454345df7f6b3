// User-widget extensions: they hear the widget's life, also when added late.
#include "UMGExtensionTestTypes.h"

#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
class UMGExtensions : public ::testing::Test
{
protected:
	void SetUp() override { UTestLoggingExtension::Log = &Log; }
	void TearDown() override
	{
		// Cleared before the collection, so a Destruct set off by it is not logged and the pointer
		// does not outlive the fixture's array.
		UTestLoggingExtension::Log = nullptr;
		CollectGarbage();
	}
	TArray<FString> Log;
};
} // namespace

TEST_F(UMGExtensions, AnExtensionHearsTheWidgetsLifeAndCatchesUpWhenAddedLate)
{
	UTestExtendedWidget* Widget = CreateWidget<UTestExtendedWidget>(GetTransientPackage());
	ASSERT_NE(Widget, nullptr);
	UTestLoggingExtension* Extension = Widget->AddExtension<UTestLoggingExtension>();
	ASSERT_NE(Extension, nullptr);
	EXPECT_EQ(Extension->GetUserWidget(), Widget);
	EXPECT_EQ(Log, TArray<FString>({"Initialize"})) << "the widget was initialised already";

	{
		const TSharedRef<SWidget> Shown = Widget->TakeWidget();
		// The log was not emptied after AddExtension, so the earlier Initialize still leads the
		// list.
		EXPECT_EQ(Log, TArray<FString>({"Initialize", "PreConstruct", "Construct"}));
		Log.Empty();
		UTestLoggingExtension* Late = Widget->AddExtension<UTestLoggingExtension>();
		// PreConstruct is not replayed for a late extension, and the first extension hears nothing
		// new.
		EXPECT_EQ(Log, TArray<FString>({"Initialize", "Construct"})) << "added to a constructed widget";
		Log.Empty();
		Widget->RemoveExtension(Late);
		// Only the removed extension is told; the widget and its first extension stay constructed.
		EXPECT_EQ(Log, TArray<FString>({"Destruct"}));
		Log.Empty();
	}
	// Shown held the Slate widget, so leaving the block destroys it. Two extensions were added and
	// one removed, hence a single Destruct.
	EXPECT_EQ(Log, TArray<FString>({"Destruct"})) << "the Slate widget went";
}

TEST_F(UMGExtensions, ExtensionsAreFoundByClass)
{
	UTestExtendedWidget* Widget = CreateWidget<UTestExtendedWidget>(GetTransientPackage());
	// No Slate widget is built in this test to keep the user widget alive, so this pointer must
	// carry it through CollectGarbage below.
	const TStrongObjectPtr<UTestExtendedWidget> Held(Widget);
	EXPECT_EQ(Widget->GetExtension<UTestLoggingExtension>(), nullptr);
	EXPECT_EQ(Widget->AddExtension(UUserWidgetExtension::StaticClass()), nullptr) << "an abstract class";
	UTestLoggingExtension* First = Widget->AddExtension<UTestLoggingExtension>();
	UTestLoggingExtension* Second = Widget->AddExtension<UTestLoggingExtension>();
	UTestOtherExtension* Other = Widget->AddExtension<UTestOtherExtension>();
	EXPECT_EQ(Widget->GetExtension<UTestLoggingExtension>(), First);
	EXPECT_EQ(Widget->GetExtensions(UTestLoggingExtension::StaticClass()), TArray<UUserWidgetExtension*>({First, Second}));
	// A base class matches its subclasses: two logging extensions plus one other make 3, and the
	// refused abstract class added none.
	EXPECT_EQ(Widget->GetExtensions(UUserWidgetExtension::StaticClass()).Num(), 3);
	// Removes both First and Second, not just the first match.
	Widget->RemoveExtensions(UTestLoggingExtension::StaticClass());
	EXPECT_EQ(Widget->GetExtensions(UUserWidgetExtension::StaticClass()), TArray<UUserWidgetExtension*>({Other}));

	// Other is a plain local pointer that the collector does not see, so its survival has to come
	// from the widget.
	CollectGarbage();
	EXPECT_EQ(Widget->GetExtension<UTestOtherExtension>(), Other) << "the widget keeps its extensions alive";
}
