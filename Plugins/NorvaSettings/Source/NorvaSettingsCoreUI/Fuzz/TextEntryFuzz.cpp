// Text entry: whatever UTF-8 or UTF-16 is set, appended, typed or cut
// through the text field and the editable text, the field holds well-formed
// text (never half a surrogate pair), no more code points than its limit
// and no control character, and the editable text keeps no control
// character; and whatever rows a project gives the on-screen keyboard, each
// key is one whole character that is neither blank nor a control.

#include "NorvaFuzz.h"

#include "Framework/Application/SlateApplication.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreUISettings.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/NorvaSettingsCoreUIEditableText.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"

namespace
{
using NorvaFuzz::Printable;

/** Slate, a field and a lone editable text in a window, for the whole run. */
struct FScene
{
	TStrongObjectPtr<UNorvaSettingsCoreUITextField> Field;
	TStrongObjectPtr<UNorvaSettingsCoreUIEditableText> Editable;
	TSharedPtr<SWindow> Window;

	FScene()
	{
		FSlateApplication::Create();
		Field.Reset(CreateWidget<UNorvaSettingsCoreUITextField>(nullptr));
		Editable.Reset(NewObject<UNorvaSettingsCoreUIEditableText>(GetTransientPackage()));
		Window = SNew(SWindow).ClientSize(FVector2D(800.0, 200.0))[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Field->TakeWidget()]
			+ SVerticalBox::Slot().AutoHeight()[Editable->TakeWidget()]];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
	}
	static FScene& Get()
	{
		static FScene Scene;
		return Scene;
	}
};

/** UTF-16 units to the layer's UTF-8, a lone surrogate written as its own three bytes (as a careless converter would). */
FString FromUtf16(const std::string_view Bytes)
{
	FString Out;
	for (size_t At = 0; At + 1 < Bytes.size(); At += 2)
	{
		uint32 Unit = uint8(Bytes[At]) | (uint32(uint8(Bytes[At + 1])) << 8);
		if (Unit >= 0xD800 && Unit <= 0xDBFF && At + 3 < Bytes.size())
		{
			const uint32 Low = uint8(Bytes[At + 2]) | (uint32(uint8(Bytes[At + 3])) << 8);
			if (Low >= 0xDC00 && Low <= 0xDFFF)
			{
				StringUtils::AppendCodePoint(Out, char32_t(0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00)));
				At += 2;
				continue;
			}
		}
		if (Unit >= 0xD800 && Unit <= 0xDFFF)
		{
			Out += char(0xE0 | (Unit >> 12));
			Out += char(0x80 | ((Unit >> 6) & 0x3F));
			Out += char(0x80 | (Unit & 0x3F));
			continue;
		}
		StringUtils::AppendCodePoint(Out, char32_t(Unit));
	}
	return Out;
}

/** Offers every unit as a typed character: the system hands a lone surrogate over as it came. */
void TypeUtf16(const std::string_view Bytes)
{
	for (size_t At = 0; At + 1 < Bytes.size(); At += 2)
	{
		const uint32 Unit = uint8(Bytes[At]) | (uint32(uint8(Bytes[At + 1])) << 8);
		FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(Unit, FModifierKeysState(), 0, false));
	}
}

void TypeUtf8(const FString& Text)
{
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		size_t Length = 0;
		const char32_t CodePoint = StringUtils::DecodeCodePointAt(Text, Pos, Length);
		Pos += FMath::Max<size_t>(Length, 1);
		FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(uint32(CodePoint), FModifierKeysState(), 0, false));
	}
}

bool HasControl(const FString& Text)
{
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		size_t Length = 0;
		const char32_t CodePoint = StringUtils::DecodeCodePointAt(Text, Pos, Length);
		if (FChar::IsControl(CodePoint))
		{
			return true;
		}
		Pos += FMath::Max<size_t>(Length, 1);
	}
	return false;
}

void CheckField(const UNorvaSettingsCoreUITextField& Field, const char* After)
{
	const FString Text = Field.GetText().ToString();
	FUZZ_CHECK(StringUtils::IsValidUtf8(Text), std::string(After) + ": " + Printable(Text));
	FUZZ_CHECK(Field.MaxLength <= 0 || StringUtils::CodePointCount(Text) <= size_t(Field.MaxLength),
		std::string(After) + ": " + Printable(Text) + " over " + FString::FromInt(Field.MaxLength));
	FUZZ_CHECK(!HasControl(Text), std::string(After) + ": " + Printable(Text));
}

void CheckRows(const FString& Culture, const TArray<FString>& ProjectRows, const TArray<FString>& Letters)
{
	UNorvaSettingsCoreUISettings& Settings = *GetMutableDefault<UNorvaSettingsCoreUISettings>();
	Settings.KeyboardLayouts.Empty();
	FNorvaSettingsCoreUIKeyboardRows Rows;
	Rows.Rows = ProjectRows;
	Settings.KeyboardLayouts.Add(Culture, Rows);
	const FNorvaSettingsCoreUIKeyboardRowSet Set = NorvaSettingsCoreUI::BuildKeyboardRows(Culture, Letters);
	Settings.KeyboardLayouts.Empty();
	FUZZ_CHECK(!Set.bNoOnScreenKeyboard || Set.Rows.Num() == 0, Printable(Culture));
	FUZZ_CHECK(Set.ExtraRowIndex == -1 || Set.Rows.IsValidIndex(Set.ExtraRowIndex), Printable(Culture));
	for (const TArray<FString>& Row : Set.Rows)
	{
		for (const FString& Key : Row)
		{
			size_t Length = 0;
			const char32_t CodePoint = StringUtils::DecodeCodePointAt(Key, 0, Length);
			FUZZ_CHECK(StringUtils::IsValidUtf8(Key) && Length == Key.size() && StringUtils::CodePointCount(Key) == 1, Printable(Key));
			FUZZ_CHECK(!FChar::IsControl(CodePoint) && CodePoint != ' ', Printable(Key));
		}
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FScene& Scene = FScene::Get();
	NorvaFuzz::FInput Input(Data, Size);
	UNorvaSettingsCoreUITextField& Field = *Scene.Field;
	Field.MaxLength = int32(Input.Byte() % 9);
	Field.ClearText();
	Scene.Editable->SetText(FText::GetEmpty());
	while (!Input.Empty())
	{
		const uint8_t Op = Input.Byte();
		const std::string_view Piece = Input.Until('\0');
		switch (Op % 9)
		{
		case 0: Field.SetText(FText::FromString(FString(Piece))); break;
		case 1: Field.AppendText(FString(Piece)); break;
		case 2: Field.AppendText(FromUtf16(Piece)); break;
		case 3: Field.SetText(FText::FromString(FromUtf16(Piece))); break;
		case 4: Field.RemoveLastCharacter(); break;
		case 5:
			Field.SetTyping(true, true, (Op & 0x10) != 0);
			(Op & 0x20) ? TypeUtf16(Piece) : TypeUtf8(FString(Piece));
			break;
		case 6:
			Scene.Editable->SetUserFocus(0);
			(Op & 0x20) ? TypeUtf16(Piece) : TypeUtf8(FString(Piece));
			FUZZ_CHECK(!HasControl(Scene.Editable->GetText().ToString()), Printable(Scene.Editable->GetText().ToString()));
			break;
		case 7:
		{
			// A culture, then project rows a line each, then the letters to offer.
			TArray<FString> Lines;
			FString(Piece).ParseIntoArray(Lines, TEXT("\n"), false);
			const FString Culture = Lines.Num() > 0 ? Lines[0] : FString();
			TArray<FString> Rows;
			TArray<FString> Letters;
			for (int32 Index = 1; Index < Lines.Num(); ++Index)
			{
				(Index % 2 ? Rows : Letters).Add(Lines[Index]);
			}
			CheckRows(Culture, Rows, Letters);
			break;
		}
		default:
		{
			static const FKey Keys[] = {EKeys::Left, EKeys::Right, EKeys::Home, EKeys::End, EKeys::BackSpace, EKeys::Delete};
			FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Keys[(Op >> 4) % 6], FModifierKeysState(), 0, false, 0, 0));
			break;
		}
		}
		CheckField(Field, "after an edit");
	}
	return 0;
}
