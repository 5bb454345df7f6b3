#include "Sound/AudioSettings.h"

IMPLEMENT_CLASS(UAudioSettings, CLASS_Config | CLASS_DefaultConfig, "Engine")
{
	UPROPERTY_REG(VoiPSoundClass, CPF_Config | CPF_Edit);
}
